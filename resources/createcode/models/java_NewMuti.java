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
 * 批量新建@tableName@（@tableCode_real@）
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@NewMuti")
public class @tableCode_big@NewMuti extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

@java_request_newMuti@
		com.google.gson.JsonArray rows = com.google.gson.JsonParser.parseString(request.getParameter("rows")).getAsJsonArray();
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			int maxId = 0;
			try (PreparedStatement ps = conn.prepareStatement("select max(@java_maxid_new@) from @tableCode_real@ where projectid=?@java_where_maxid@")) {
				ps.setString(1, projectid);
@java_sqlParam_maxid@
				try (ResultSet rs = ps.executeQuery()) {
					if (rs.next()) {
						maxId = rs.getInt(1) + 1;
					}
				}
			}
			StringBuilder sValues = new StringBuilder();
			for (int i = 0; i < rows.size(); i++) {
				com.google.gson.JsonObject jsonObject = rows.get(i).getAsJsonObject();
				String sInsert = "";
@java_insertInto_str@
				sValues.append(i == 0 ? "" : ",").append("('").append(projectid).append("',").append(sInsert).append(")");
			}
			try (PreparedStatement ps = conn.prepareStatement("insert into @tableCode_real@ (projectid, @java_sql_insertFields@) values " + sValues)) {
				ps.executeUpdate();
			}
			sResult = "{\"code\":\"ok\"}";
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
