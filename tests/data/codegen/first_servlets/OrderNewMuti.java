package com.api.order;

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
 * 批量新建订单（order）
 */
@WebServlet("/api/order/OrderNewMuti")
public class OrderNewMuti extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());


		com.google.gson.JsonArray rows = com.google.gson.JsonParser.parseString(request.getParameter("rows")).getAsJsonArray();
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			int maxId = 0;
			try (PreparedStatement ps = conn.prepareStatement("select max(id) from order where projectid=?")) {
				ps.setString(1, projectid);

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
						sInsert = sInsert + String.valueOf(maxId + i) + ",";
						sInsert = sInsert + "'" + jsonObject.get("title").getAsString() + "',";
						sInsert = sInsert + "'" + jsonObject.get("signTime").getAsString() + "',";
						sInsert = sInsert + jsonObject.get("amount").getAsString() + ",";
						sInsert = sInsert + String.valueOf(i + 1) + ",";
						sInsert = sInsert + "'" + logonUserid + "',";
						sInsert = sInsert + "now()" + "";
				sValues.append(i == 0 ? "" : ",").append("('").append(projectid).append("',").append(sInsert).append(")");
			}
			try (PreparedStatement ps = conn.prepareStatement("insert into order (projectid, id, title, signTime, amount, ordernumber, createuser, createtime) values " + sValues)) {
				ps.executeUpdate();
			}
			sResult = "{\"code\":\"ok\"}";
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
