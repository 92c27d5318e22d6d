package com.common;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.SQLException;
import java.util.List;

import javax.servlet.http.HttpServletRequest;

import com.alibaba.fastjson.JSONArray;
import com.alibaba.fastjson.JSONObject;

public final class QzSelect {
    private QzSelect() {
    }

    public static String whereOf(String condition) {
        return condition.isEmpty() ? "" : " where " + condition;
    }

    public static String andNot(String condition) {
        return condition.isEmpty() ? "" : " and not (" + condition + ")";
    }

    public static String getWhere(List<WhereDTO> list) {
        return "";
    }

    public static String addWhere_IsValid(String where) {
        return where;
    }

    public static String addWhere_Org(String where, int orgId) {
        return where;
    }

    public static String addWhere_Department(String where, int departmentId) {
        return where;
    }

    public static String orderBy(String sidx, String sord, String fallback) {
        return "";
    }

    public static PreparedStatement prepareList(Connection con, String sql, int page, int rows)
            throws SQLException {
        return con.prepareStatement(sql);
    }

    public static int addPsParamByRequest(PreparedStatement ps, HttpServletRequest request, int p, String code,
            String type, Object value) throws SQLException {
        return p;
    }

    public static JSONObject pageResult(Connection con, String sql, int page, int rows, JSONArray list)
            throws SQLException {
        return new JSONObject();
    }
}
