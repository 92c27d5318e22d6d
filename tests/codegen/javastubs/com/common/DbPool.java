package com.common;

import java.sql.Connection;
import java.sql.SQLException;

public final class DbPool {
    private DbPool() {
    }

    public static Connection getConnection() throws SQLException {
        throw new SQLException("no database");
    }

    public static void close(AutoCloseable... items) {
    }
}
