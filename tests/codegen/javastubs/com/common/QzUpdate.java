package com.common;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.SQLException;

import javax.servlet.http.HttpServletRequest;

public final class QzUpdate {
    private QzUpdate() {
    }

    public static void runUpdate(Connection con, HttpServletRequest request, String table, String[] columns,
            String keys) throws SQLException {
    }

    // The value of the first key named in keys, as the request carries it.
    public static long getKeyId(HttpServletRequest request, String keys) {
        return -1;
    }

    public static void bindWhere(PreparedStatement ps, HttpServletRequest request, String keys)
            throws SQLException {
    }
}
