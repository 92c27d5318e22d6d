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
 * 新建订单（order）
 */
@WebServlet("/api/order/OrderNew")
public class OrderNew extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

		String title = request.getParameter("title");
		String signTime = request.getParameter("signTime");
		long amount = Long.parseLong(request.getParameter("amount"));
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			try (PreparedStatement ps = conn.prepareStatement("select count(*) from order where projectid=? and title=?")) {
				ps.setString(1, projectid);
					ps.setString(2, title);
				try (ResultSet rs = ps.executeQuery()) {
					if (rs.next() && rs.getInt(1) > 0) {
						CommFunc.writeResult(response, "210", "记录重复");
						return;
					}
				}
			}
			int maxId = CommFunc.getMaxId(conn, "order", "id", projectid);
			int ordernumber = maxId;
			try (PreparedStatement ps = conn.prepareStatement("insert into order (projectid, id, title, signTime, amount, ordernumber, createuser, createtime) values (?,?,?,?,?,?,?,?)")) {
				ps.setString(1, projectid);
						ps.setInt(2, maxId);
						ps.setString(3, title);
						ps.setString(4, signTime);
						ps.setLong(5, amount);
						ps.setInt(6, ordernumber);
						ps.setString(7, logonUserid);
						ps.setTimestamp(8, systemDatetime);
				ps.executeUpdate();
			}
			sResult = "{\"code\":\"ok\",\"id\":\"" + maxId + "\"}";
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
