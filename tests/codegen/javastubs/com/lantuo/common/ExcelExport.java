package com.lantuo.common;

import java.util.List;

public final class ExcelExport {
    private ExcelExport() {
    }

    public static byte[] toBytes(String[] headers, String[] properties, List<?> rows) {
        return new byte[0];
    }
}
