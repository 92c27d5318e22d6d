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
 * 修改订单（order）
 */
@WebServlet("/api/order/OrderUpdate")
public class OrderUpdate extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

		int id = Integer.valueOf(request.getParameter("id"));
		String title = request.getParameter("title");
		String signTime = request.getParameter("signTime");
		long amount = Long.parseLong(request.getParameter("amount"));
		String sResult;
		try (Connection conn = DbPool.getConnection();
				PreparedStatement ps = conn.prepareStatement("update order set title=?, signTime=?, amount=? where projectid=? and id=?")) {
			try {
						ps.setString(1, title);
						ps.setString(2, signTime);
						ps.setLong(3, amount);
						ps.setString(4, projectid);
				    ps.setInt(5, id);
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
