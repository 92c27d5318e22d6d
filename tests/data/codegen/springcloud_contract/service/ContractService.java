package com.lantuo.oa.service;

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
import com.lantuo.oa.dao.*;
import com.lantuo.oa.entity.*;
import com.lantuo.oa.request.ContractRequestEntity;

/**
 * 合同（contract）的服务
 * 作者：岚拓，日期：2026-3-07
 */
@Service
public class ContractService {
    @Autowired
    private ContractDao contractDao;

    @Autowired
    private DictionaryService dictionaryService;



    public List<Map<String, Object>> list(ContractRequestEntity request) {
        ContractCriteria criteria = new ContractCriteria();
        request.fillCriteria(criteria.createCriteria());
        List<Map<String, Object>> rows = new ArrayList<>();
        for (Contract t : contractDao.selectByExample(criteria)) {
            Map<String, Object> dataMap = new HashMap<>();
    //标题
    dataMap.put("title", t.getTitle());

    //签订时间
    dataMap.put("signTime", KolsaStringUtils.formatFullDate(t.getSigntime()));

    //更新时间
    dataMap.put("UpdateTime", t.getUpdatetime());

    //状态
    dataMap.put("status", dictionaryService.selectByCodeAndVal("contractStatus", t.getStatus()).getValuecontent());

    //客户
    if (Objects.nonNull(t.getCustomerid())) {
      Dictionary ref = dictionaryService.selectByTableAndId("Customer", t.getCustomerid());
      if (Objects.nonNull(ref)) {
        dataMap.put("customerId", ref.getValuecontent());
      }
    }

    //代理人
    if (Objects.nonNull(t.getAgentid())) {
      Dictionary ref = dictionaryService.selectByTableAndId("Customer", t.getAgentid());
      if (Objects.nonNull(ref)) {
        dataMap.put("agentId", ref.getValuecontent());
      }
    }

    //流程状态
    dataMap.put("FlowStatus", t.getFlowstatus());
    //流程状态_名称
    if (Objects.nonNull(t.getFlowstatus())) {
      Dictionary dict = dictionaryService.selectByCodeAndVal("WorkflowDefinition", t.getFlowstatus());
      if (Objects.nonNull(dict)) {
        dataMap.put("FlowStatus_Name", dict.getValuecontent());
      }
    }

    //按钮控制
    dataMap.put("ValidBtn", "");
    dataMap.put("InvalidBtn", "");
            rows.add(dataMap);
        }
        return rows;
    }

    public Map<String, Object> info(Object id) {
        Map<String, Object> infoMap = new HashMap<>();
        Contract t = contractDao.selectByPrimaryKey(id);
        if (Objects.isNull(t)) {
            return infoMap;
        }
    //标题
    infoMap.put("title", t.getTitle());

    //签订时间
    infoMap.put("signTime", KolsaStringUtils.formatFullDate(t.getSigntime()));

    //更新时间
    infoMap.put("UpdateTime", t.getUpdatetime());

    //状态
    infoMap.put("status", t.getStatus());
    //状态_名称
    if (Objects.nonNull(t.getStatus())) {
      Dictionary dict = dictionaryService.selectByCodeAndVal("contractStatus", t.getStatus());
      if (Objects.nonNull(dict)) {
        infoMap.put("status_Name", dict.getValuecontent());
      }
    }

    //客户
    infoMap.put("customerId", t.getCustomerid());
    //客户_名称
    if (Objects.nonNull(t.getCustomerid())) {
      Dictionary ref = dictionaryService.selectByTableAndId("Customer", t.getCustomerid());
      if (Objects.nonNull(ref)) {
        infoMap.put("customerId_Name", ref.getValuecontent());
      }
    }

    //代理人
    infoMap.put("agentId", t.getAgentid());
    //代理人_名称
    if (Objects.nonNull(t.getAgentid())) {
      Dictionary ref = dictionaryService.selectByTableAndId("Customer", t.getAgentid());
      if (Objects.nonNull(ref)) {
        infoMap.put("agentId_Name", ref.getValuecontent());
      }
    }

    //流程状态
    infoMap.put("FlowStatus", t.getFlowstatus());
    //流程状态_名称
    if (Objects.nonNull(t.getFlowstatus())) {
      Dictionary dict = dictionaryService.selectByCodeAndVal("WorkflowDefinition", t.getFlowstatus());
      if (Objects.nonNull(dict)) {
        infoMap.put("FlowStatus_Name", dict.getValuecontent());
      }
    }

    //按钮控制
    infoMap.put("ValidBtn", "");
    infoMap.put("InvalidBtn", "");
        return infoMap;
    }
}
