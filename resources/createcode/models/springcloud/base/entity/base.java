package com.lantuo@java_classPath@.entity;

import java.math.BigDecimal;
import java.util.Date;
import com.fasterxml.jackson.annotation.JsonProperty;
@java_import@
/**
 * @tableName@（@tableCode_real@）
 * 作者：@createuser@，日期：@createdatetime@
 */
public class @tableCode_big@ {
@java_model_field@

@java_model_field_rw@
}
