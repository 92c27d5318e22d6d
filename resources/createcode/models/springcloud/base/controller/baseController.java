package com.lantuo@java_classPath@.controller;

import java.util.List;
import java.util.Map;

import org.springframework.beans.factory.annotation.Autowired;
import org.springframework.web.bind.annotation.GetMapping;
import org.springframework.web.bind.annotation.RequestMapping;
import org.springframework.web.bind.annotation.RequestParam;
import org.springframework.web.bind.annotation.RestController;

import com.lantuo.common.ExcelExport;
import com.lantuo@java_classPath@.request.@tableCode_big@RequestEntity;
import com.lantuo@java_classPath@.service.@tableCode_big@Service;
@java_import@
/**
 * @tableName@（@tableCode_real@）
 */
@RestController
@RequestMapping("/@tableCode_low@")
public class @tableCode_big@Controller {
    private static final String[] HEADERS = { @java_list_header@ };
    private static final String[] PROPERTIES = { @java_list_properties@ };

    @Autowired
    private @tableCode_big@Service @tableCode_low@Service;

    @GetMapping("/list")
    public List<Map<String, Object>> list(@tableCode_big@RequestEntity request) {
        return @tableCode_low@Service.list(request);
    }

    @GetMapping("/export")
    public byte[] export(@java_list_requestparam@) {
        return ExcelExport.toBytes(HEADERS, PROPERTIES, null);
    }
}
