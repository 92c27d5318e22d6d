package com.common;

import java.sql.Connection;
import java.sql.SQLException;

import javax.servlet.http.HttpServletRequest;
import javax.servlet.http.HttpServletResponse;

public final class Workflow {
    private Workflow() {
    }

    public static int addWorkflow(HttpServletRequest request, HttpServletResponse response, Connection con,
            String table, long id, int first, int last, String userId, String action) throws SQLException {
        return 0;
    }

    public static void deleteWorkflow(Connection con, String table, long id) throws SQLException {
    }

    public static void submitWorkflow(Connection con, String table, long id, int flowStatus, int actionId,
            String userId) throws SQLException {
    }

    public static String getValidBtn(String table, int id, int flowStatus) {
        return "";
    }

    public static String getInvalidBtn(String table, int id, int flowStatus) {
        return "";
    }
}
