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
 * 查看列表订单（order）
 */
@WebServlet("/api/order/OrderList")
public class OrderList extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());


		StringBuilder sData = new StringBuilder();
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			try (PreparedStatement ps = conn.prepareStatement("select * from order where projectid=?")) {
				ps.setString(1, projectid);

				try (ResultSet rs = ps.executeQuery()) {
					while (rs.next()) {
						if (sData.length() > 0) {
							sData.append(",");
						}
						sData.append(""
							+ "{\"id\":\"" + rs.getString("id") + "\","
							+ "\"title\":\"" + rs.getString("title") + "\","
							+ "\"signTime\":\"" + CommFunc.datetimeTostring(rs.getTimestamp("signTime")) + "\","
							+ "\"amount\":\"" + rs.getString("amount") + "\","
							+ "\"ordernumber\":\"" + rs.getString("ordernumber") + "\","
							+ "\"createuser\":\"" + rs.getString("createuser") + "\","
							+ "\"createtime\":\"" + CommFunc.datetimeTostring(rs.getTimestamp("createtime")) + "\"}"
						);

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
