package com.common;

import java.sql.Connection;
import java.sql.Date;
import java.sql.ResultSet;
import java.sql.Time;
import java.sql.Timestamp;

import javax.servlet.http.HttpServletRequest;
import javax.servlet.http.HttpServletResponse;

import com.google.gson.JsonArray;

public final class CommFunc {
    private CommFunc() {
    }

    public static boolean checkToken(HttpServletRequest request, HttpServletResponse response) {
        return true;
    }

    public static String getLogonUserid(HttpServletRequest request) {
        return "";
    }

    public static int getCurrentOrgID(HttpServletRequest request) {
        return 0;
    }

    public static int getCurrentDepartmentID(HttpServletRequest request) {
        return 0;
    }

    public static int getCurrentLearningStageID(HttpServletRequest request) {
        return 0;
    }

    public static String getTerminalSource(HttpServletRequest request) {
        return "";
    }

    public static Timestamp getSystemDatetime() {
        return new Timestamp(0);
    }

    public static int getRequestInt(HttpServletRequest request, String name, int fallback) {
        return fallback;
    }

    public static long getRequestLong(HttpServletRequest request, String name, long fallback) {
        return fallback;
    }

    public static double getRequestDouble(HttpServletRequest request, String name, double fallback) {
        return fallback;
    }

    public static float getRequestFloat(HttpServletRequest request, String name, float fallback) {
        return fallback;
    }

    public static Timestamp getRequestTimestamp(HttpServletRequest request, String name, Timestamp fallback) {
        return fallback;
    }

    public static Time getRequestTime(HttpServletRequest request, String name, Time fallback) {
        return fallback;
    }

    public static Date getRequestDate(HttpServletRequest request, String name, Date fallback) {
        return fallback;
    }

    public static String getRequestString(HttpServletRequest request, String name, String fallback) {
        return fallback;
    }

    public static JsonArray getRequestJsonArray(HttpServletRequest request, String name) {
        return new JsonArray();
    }

    public static String checkRequest(HttpServletRequest request, String notNull, String types) {
        return "";
    }

    public static String getPageHtml(HttpServletRequest request, String page) {
        return "";
    }

    public static void writeResult(HttpServletResponse response, String code, String message) {
    }

    public static void writeHtml(HttpServletResponse response, String html) {
    }

    public static void writeData(HttpServletResponse response, Object data) {
    }

    public static void writeJson(HttpServletResponse response, Object json) {
    }

    public static void writeId(HttpServletResponse response, long id) {
    }

    public static void exportExcel(HttpServletResponse response, ResultSet rs, String[] codes, String[] names) {
    }

    public static String addStr(String s, String sNew, String separator) {
        return s.isEmpty() ? sNew : s + separator + sNew;
    }

    public static String datetimeToString(Timestamp value) {
        return "";
    }

    // The first-generation servlets spell it so.
    public static String datetimeTostring(Timestamp value) {
        return "";
    }

    public static String dateToString(Date value) {
        return "";
    }

    public static String timeToString(Time value) {
        return "";
    }

    public static String encodeBase64(String value) {
        return "";
    }

    public static String filterStr(String value) {
        return "";
    }

    public static String getNameById(String dictionary, int id) {
        return "";
    }

    public static String getDropdownList(String dictionary, int selected, int kind) {
        return "";
    }

    public static String getDatetimeBegin(String name) {
        return "";
    }

    public static String getDatetimeEnd(String name) {
        return "";
    }

    public static String getDateBegin(String name) {
        return "";
    }

    public static String getDateEnd(String name) {
        return "";
    }

    public static String getTimeBegin(String name) {
        return "";
    }

    public static String getTimeEnd(String name) {
        return "";
    }

    public static int getMaxId(Connection con, String table, String column, String projectid) {
        return 0;
    }
}
