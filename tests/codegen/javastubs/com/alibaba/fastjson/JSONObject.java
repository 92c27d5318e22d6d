package com.alibaba.fastjson;

import java.util.LinkedHashMap;

public class JSONObject extends LinkedHashMap<String, Object> {
    private static final long serialVersionUID = 1L;
}
