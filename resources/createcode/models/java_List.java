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
 * 查看列表@tableName@（@tableCode_real@）
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@List")
public class @tableCode_big@List extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

@java_request_list@
		StringBuilder sData = new StringBuilder();
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			try (PreparedStatement ps = conn.prepareStatement("select * from @tableCode_real@ where projectid=?@java_where_list@")) {
				ps.setString(1, projectid);
@java_sqlParam_list@
				try (ResultSet rs = ps.executeQuery()) {
					while (rs.next()) {
						if (sData.length() > 0) {
							sData.append(",");
						}
						sData.append(""
@java_data_list@
						);
@java_data_list_app@
					}
				}
			}
			sResult = "{\"code\":\"ok\",\"data\":[" + sData + "]}";
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
