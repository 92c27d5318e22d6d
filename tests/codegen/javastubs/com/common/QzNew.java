package com.common;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.SQLException;

import javax.servlet.http.HttpServletRequest;

import com.google.gson.JsonObject;

public final class QzNew {
    private QzNew() {
    }

    public static PreparedStatement prepareInsert(Connection con, String table, String[] columns)
            throws SQLException {
        return con.prepareStatement("");
    }

    public static long getInsertId(PreparedStatement ps) throws SQLException {
        return -1;
    }

    public static void insertJson(Connection con, String sql, JsonObject row) throws SQLException {
    }

    public static void execute(Connection con, String sql) throws SQLException {
    }

    public static void insertDetail(Connection con, HttpServletRequest request, String listName, String table,
            String[] columns) throws SQLException {
    }

    public static int getOrderNumberNew(HttpServletRequest request, String table, String condition) {
        return 0;
    }
}
