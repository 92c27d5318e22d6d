package com.api.@tableCode_low@;

import java.io.IOException;
import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.Timestamp;

import javax.servlet.ServletException;
import javax.servlet.annotation.WebServlet;
import javax.servlet.http.HttpServlet;
import javax.servlet.http.HttpServletRequest;
import javax.servlet.http.HttpServletResponse;

import com.common.CommFunc;
import com.common.DbPool;

/**
 * 修改@tableName@（@tableCode_real@）
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@Update")
public class @tableCode_big@Update extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

@java_request_update@
		String sResult;
		try (Connection conn = DbPool.getConnection();
				PreparedStatement ps = conn.prepareStatement("update @tableCode_real@ set @java_sql_updateFields@ where projectid=?@java_where_update@")) {
			try {
@java_sqlParam_update@
				sResult = ps.executeUpdate() > 0 ? "{\"code\":\"ok\"}" : "{\"code\":\"201\"}";
			} finally {
				ps.clearParameters();
			}
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
