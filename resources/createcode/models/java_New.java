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
 * 新建@tableName@（@tableCode_real@）
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@New")
public class @tableCode_big@New extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

@java_request_new@
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			try (PreparedStatement ps = conn.prepareStatement("select count(*) from @tableCode_real@ where projectid=?@java_where_checkRepet@")) {
				ps.setString(1, projectid);
@java_sqlParam_checkRepet@
				try (ResultSet rs = ps.executeQuery()) {
					if (rs.next() && rs.getInt(1) > 0) {
						CommFunc.writeResult(response, "210", "记录重复");
						return;
					}
				}
			}
			int maxId = CommFunc.getMaxId(conn, "@tableCode_real@", "@java_maxid_new@", projectid);
			int ordernumber = maxId;
			try (PreparedStatement ps = conn.prepareStatement("insert into @tableCode_real@ (projectid, @java_sql_insertFields@) values (?,@java_sql_insertValues@)")) {
				ps.setString(1, projectid);
@java_sqlParam_new@
				ps.executeUpdate();
			}
			sResult = "{\"code\":\"ok\",\"id\":\"" + maxId + "\"}";
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
