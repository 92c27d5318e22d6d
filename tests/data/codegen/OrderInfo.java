package com.api.oa.order;

import java.io.IOException;
import java.sql.Connection;
import java.sql.Date;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.Time;
import java.sql.Timestamp;

import javax.servlet.ServletException;
import javax.servlet.annotation.WebServlet;
import javax.servlet.http.HttpServlet;
import javax.servlet.http.HttpServletRequest;
import javax.servlet.http.HttpServletResponse;

import com.alibaba.fastjson.JSONObject;
import com.common.CommFunc;
import com.common.DbPool;
import com.common.Workflow;import com.common.QzSelect;

/**
 * 订单详情（order）
 * 作者：岚拓，日期：2026-3-07
 */
@WebServlet("/api/order/OrderInfo")
public class OrderInfo extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 一行的内容；action 为 page 时返回填好的详情页
	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
		String action = CommFunc.getRequestString(request, "action", "");
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
		long ID = CommFunc.getRequestLong(request, "ID", -1);// 编号
		String sError = CommFunc.checkRequest(request, "ID", "ID=bigint");
		if (sError.length() > 0) {
			CommFunc.writeResult(response, "998", sError);
			return;
		}
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			ps = con.prepareStatement("select * from order where ID=?");
			if (ps != null) {
				ps.setLong(1, ID);// 编号
				rs = ps.executeQuery();
				if (rs.next()) {
					JSONObject row = new JSONObject();
					row.put("ID", rs.getLong("ID"));// 编号
					row.put("OrderName", CommFunc.filterStr(rs.getString("OrderName")));// 订单名称,简称
					row.put("PayType", rs.getInt("PayType"));// 支付方式
					row.put("PayType_Name", CommFunc.getNameById("payType", rs.getInt("PayType")));// 支付方式_名称
					row.put("OrderDate", CommFunc.dateToString(rs.getDate("OrderDate")));// 下单日期
					row.put("FlowStatus", rs.getInt("FlowStatus"));// 流程状态
					row.put("FlowStatus_Name", CommFunc.getNameById("WorkflowDefinition", rs.getInt("FlowStatus")));// 流程状态_名称
					row.put("CreateUser", CommFunc.filterStr(rs.getString("CreateUser")));// 创建人
				row.put("ValidBtn", Workflow.getValidBtn("order", rs.getInt("ID"), rs.getInt("FlowStatus")));// 有效按钮
				row.put("InvalidBtn", Workflow.getInvalidBtn("order", rs.getInt("ID"), rs.getInt("FlowStatus")));// 无效按钮
					if ("page".equals(action)) {
						String sHtml = CommFunc.getPageHtml(request, "order/OrderInfo.html");
						sHtml = sHtml.replaceAll("@ID@", rs.getString("ID"));// 编号
						sHtml = sHtml.replaceAll("@OrderName@", rs.getString("OrderName"));// 订单名称,简称
						sHtml = sHtml.replaceAll("@PayType@", CommFunc.getNameById("payType", rs.getInt("PayType")));// 支付方式
						sHtml = sHtml.replaceAll("@OrderDate@", CommFunc.dateToString(rs.getDate("OrderDate")));// 下单日期
						sHtml = sHtml.replaceAll("@FlowStatus@", rs.getString("FlowStatus"));// 流程状态
						sHtml = sHtml.replaceAll("@CreateUser@", rs.getString("CreateUser"));// 创建人
						CommFunc.writeHtml(response, sHtml);
					} else {
						CommFunc.writeData(response, row);
					}
				} else {
					CommFunc.writeResult(response, "212", "对象不存在!");
				}
			}
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
		} finally {
			DbPool.close(rs, ps, con);
		}
	}
}
