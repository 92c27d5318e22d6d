package com.lantuo.common;

import java.util.Date;

public final class KolsaStringUtils {
    private KolsaStringUtils() {
    }

    public static boolean isNotEmpty(String s) {
        return s != null && !s.isEmpty();
    }

    public static String trimToEmpty(String s) {
        return s == null ? "" : s.trim();
    }

    public static Date toDate(String s) {
        return null;
    }

    public static String formatFullDate(Date date) {
        return "";
    }
}
