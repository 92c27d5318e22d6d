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
 * 删除订单（order）
 */
@WebServlet("/api/order/OrderDelete")
public class OrderDelete extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String projectid = request.getParameter("projectid");
		String logonUserid = CommFunc.getLogonUserid(request);
		Timestamp systemDatetime = new Timestamp(System.currentTimeMillis());

		int id = Integer.valueOf(request.getParameter("id"));
		String sResult;
		try (Connection conn = DbPool.getConnection()) {
			try (PreparedStatement ps = conn.prepareStatement("select count(*) from order where projectid=? and id=?")) {
				ps.setString(1, projectid);
				  ps.setInt(2, id);
				try (ResultSet rs = ps.executeQuery()) {
					if (!rs.next() || rs.getInt(1) == 0) {
						CommFunc.writeResult(response, "201", "记录不存在");
						return;
					}
				}
			}
			try (PreparedStatement ps = conn.prepareStatement("delete from order where projectid=? and id=?")) {
				ps.setString(1, projectid);
				  ps.setInt(2, id);
				ps.executeUpdate();
			}
			sResult = "{\"code\":\"ok\"}";
		} catch (Exception e) {
			sResult = "{\"code\":\"999\"}";
		}
		CommFunc.writeJson(response, sResult);
	}
}
