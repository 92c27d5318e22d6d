package com.common;

public class WhereDTO {
    public WhereDTO(String code, Object value, String type, String operator) {
    }
}
