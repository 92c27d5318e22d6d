package com.lantuo@java_classPath@.request;

import java.util.Date;
import java.util.Objects;

import com.lantuo.common.KolsaStringUtils;
import com.lantuo@java_classPath@.entity.@tableCode_big@Criteria;
@java_import@
/**
 * @tableName@列表的查询参数
 */
public class @tableCode_big@RequestEntity {
@java_requestentity@

@java_requestentity_rw@

    public void fillCriteria(@tableCode_big@Criteria.Criteria c) {
@java_requestentity_query@
    }
}
