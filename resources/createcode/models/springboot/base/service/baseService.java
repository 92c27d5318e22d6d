package com.lantuo@java_classPath@.service;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;

import org.springframework.beans.factory.annotation.Autowired;
import org.springframework.stereotype.Service;

import com.lantuo.common.KolsaStringUtils;
import com.lantuo.dictionary.Dictionary;
import com.lantuo.dictionary.DictionaryService;
import com.lantuo@java_classPath@.dao.*;
import com.lantuo@java_classPath@.entity.*;
import com.lantuo@java_classPath@.request.@tableCode_big@RequestEntity;
@java_import@
/**
 * @tableName@（@tableCode_real@）的服务
 * 作者：@createuser@，日期：@createdatetime@
 */
@Service
public class @tableCode_big@Service {
    @Autowired
    private @tableCode_big@Dao @tableCode_low@Dao;

    @Autowired
    private DictionaryService dictionaryService;

@java_define@

    public List<Map<String, Object>> list(@tableCode_big@RequestEntity request) {
        @tableCode_big@Criteria criteria = new @tableCode_big@Criteria();
        request.fillCriteria(criteria.createCriteria());
        List<Map<String, Object>> rows = new ArrayList<>();
        for (@tableCode_big@ t : @tableCode_low@Dao.selectByExample(criteria)) {
            Map<String, Object> dataMap = new HashMap<>();
@java_service_list_field@
            rows.add(dataMap);
        }
        return rows;
    }

    public Map<String, Object> info(Object id) {
        Map<String, Object> infoMap = new HashMap<>();
        @tableCode_big@ t = @tableCode_low@Dao.selectByPrimaryKey(id);
        if (Objects.isNull(t)) {
            return infoMap;
        }
@java_service_info_field@
        return infoMap;
    }
}
