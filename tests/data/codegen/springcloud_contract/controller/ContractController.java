package com.lantuo.oa.controller;

import java.util.List;
import java.util.Map;

import org.springframework.beans.factory.annotation.Autowired;
import org.springframework.web.bind.annotation.GetMapping;
import org.springframework.web.bind.annotation.RequestMapping;
import org.springframework.web.bind.annotation.RequestParam;
import org.springframework.web.bind.annotation.RestController;

import com.lantuo.common.ExcelExport;
import com.lantuo.oa.request.ContractRequestEntity;
import com.lantuo.oa.service.ContractService;

/**
 * 合同（contract）
 */
@RestController
@RequestMapping("/contract")
public class ContractController {
    private static final String[] HEADERS = { "编号","标题","签订时间","更新时间","状态","客户","代理人","流程状态","金额" };
    private static final String[] PROPERTIES = { "id","title","signTime","UpdateTime","status","customerId","agentId","FlowStatus","amount" };

    @Autowired
    private ContractService contractService;

    @GetMapping("/list")
    public List<Map<String, Object>> list(ContractRequestEntity request) {
        return contractService.list(request);
    }

    @GetMapping("/export")
    public byte[] export( @RequestParam(required = false) String Title, @RequestParam(required = false) String Signtime, @RequestParam(required = false) String Updatetime) {
        return ExcelExport.toBytes(HEADERS, PROPERTIES, null);
    }
}
