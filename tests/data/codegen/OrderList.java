package com.api.oa.order;

import java.io.IOException;
import java.sql.Connection;
import java.sql.Date;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.Time;
import java.sql.Timestamp;
import java.util.ArrayList;
import java.util.List;

import javax.servlet.ServletException;
import javax.servlet.annotation.WebServlet;
import javax.servlet.http.HttpServlet;
import javax.servlet.http.HttpServletRequest;
import javax.servlet.http.HttpServletResponse;

import com.alibaba.fastjson.JSONArray;
import com.alibaba.fastjson.JSONObject;
import com.common.CommFunc;
import com.common.DbPool;
import com.common.Workflow;import com.common.QzSelect;
import com.common.WhereDTO;

/**
 * 订单列表（order）
 * 作者：岚拓，日期：2026-3-07
 */
@WebServlet("/api/order/OrderList")
public class OrderList extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 表格的列标题
	public static String getColNames() {
		return "['编号','订单名称,简称','支付方式','下单日期','流程状态','修改时间']";
	}

	// 表格的列定义
	public static String getColModel() {
		String temp = "[";
		if (temp != null) {
			synchronized (OrderList.class) {
				temp = temp + System.getProperty("line.separator") + "				{name:'ID',index:'ID'},";
				temp = temp + System.getProperty("line.separator") + "				{name:'OrderName',index:'OrderName'},";
				temp = temp + System.getProperty("line.separator") + "				{name:'PayType',index:'PayType'},";
				temp = temp + System.getProperty("line.separator") + "				{name:'OrderDate',index:'OrderDate'},";
				temp = temp + System.getProperty("line.separator") + "				{name:'FlowStatus',index:'FlowStatus'},";
				temp = temp + System.getProperty("line.separator") + "				{name:'UpdateTime',index:'UpdateTime'},";
			}
		}
		return temp + "]";
	}

	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
		int CurrentOrgID = CommFunc.getCurrentOrgID(request);// 当前机构ID
		int page = CommFunc.getRequestInt(request, "page", 1);// 第几页
		int rows = CommFunc.getRequestInt(request, "rows", 10);// 每页行数
		String sidx = CommFunc.getRequestString(request, "sidx", "");// 排序字段
		String sord = CommFunc.getRequestString(request, "sord", "");// 排序方式
		String action = CommFunc.getRequestString(request, "action", "");// 导出：export
		String OrderName = CommFunc.getRequestString(request, "OrderName", "");// 订单名称,简称
		String OrderDate = CommFunc.getRequestString(request, "OrderDate", "");// 下单日期（日期段）
		String sError = CommFunc.checkRequest(request, "OrderName", "OrderName=varchar");
		if (sError.length() > 0) {
			CommFunc.writeResult(response, "998", sError);
			return;
		}
		List<WhereDTO> paList = new ArrayList<WhereDTO>();
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			String where = "";
			synchronized (this) {
				paList.add(new WhereDTO("OrderName", OrderName, "varchar", "like"));// 订单名称,简称
				paList.add(new WhereDTO("OrderDate", OrderDate, "date", ">=,<="));// 下单日期（日期段）
				where = QzSelect.getWhere(paList);
				//过滤假删				where = QzSelect.addWhere_IsValid(where);				//where = QzSelect.addWhere_Org(where, -1);
				where = QzSelect.addWhere_Department(where, -1);
			}
			if ("export".equals(action)) {
				// 导出按各筛选值精确匹配
				ps = con.prepareStatement("select * from order" + QzSelect.whereOf("OrderName=? and OrderDate=?"));
				synchronized (this) {
					ps.setString(1, OrderName);// 订单名称,简称
					ps.setString(2, OrderDate);// 下单日期
				}
				rs = ps.executeQuery();
				CommFunc.exportExcel(response, rs, new String[] { "ID","OrderName","PayType","OrderDate","FlowStatus","UpdateTime" }, new String[] { "编号","订单名称,简称","支付方式","下单日期","流程状态","修改时间" });
				return;
			}
			String sql = "select * from order" + where + QzSelect.orderBy(sidx, sord, "Updatetime desc");
			ps = QzSelect.prepareList(con, sql, page, rows);
			int p = 1;
			if (ps != null) {
				synchronized (this) {
					QzSelect.addPsParamByRequest(ps, request, p, "OrderName", "varchar", "%" + OrderName + "%");// 订单名称,简称
					QzSelect.addPsParamByRequest(ps, request, p, "OrderDate", "date", CommFunc.getDateBegin("OrderDate"));// 下单日期（日期段）
					QzSelect.addPsParamByRequest(ps, request, p, "OrderDate", "date", CommFunc.getDateEnd("OrderDate"));// 下单日期（日期段）
				}
			}
			rs = ps.executeQuery();
			JSONArray list = new JSONArray();
			if ("grid".equals(action)) {
				while (rs.next()) {
					JSONObject row = new JSONObject();
					if (row != null) {
							row.put("ID", rs.getLong("ID"));// 编号
							row.put("OrderName", CommFunc.filterStr(rs.getString("OrderName")));// 订单名称,简称
							row.put("PayType", rs.getInt("PayType"));// 支付方式
							row.put("OrderDate", CommFunc.dateToString(rs.getDate("OrderDate")));// 下单日期
							row.put("FlowStatus", rs.getInt("FlowStatus"));// 流程状态
							row.put("UpdateTime", CommFunc.datetimeToString(rs.getTimestamp("UpdateTime")));// 修改时间
					}
					list.add(row);
				}
			} else {
				while (rs.next()) {
					JSONObject row = new JSONObject();
					row.put("ID", rs.getLong("ID"));// 编号
					row.put("OrderName", CommFunc.filterStr(rs.getString("OrderName")));// 订单名称,简称
					row.put("PayType", CommFunc.getNameById("payType", rs.getInt("PayType")));// 支付方式_名称
					row.put("OrderDate", CommFunc.dateToString(rs.getDate("OrderDate")));// 下单日期
					row.put("FlowStatus", rs.getInt("FlowStatus"));// 流程状态
					row.put("FlowStatus_Name", CommFunc.getNameById("WorkflowDefinition", rs.getInt("FlowStatus")));// 流程状态_名称
					row.put("UpdateTime", CommFunc.datetimeToString(rs.getTimestamp("UpdateTime")));// 修改时间
					row.put("ValidBtn", Workflow.getValidBtn("order", rs.getInt("ID"), rs.getInt("FlowStatus")));// 有效按钮
					row.put("InvalidBtn", Workflow.getInvalidBtn("order", rs.getInt("ID"), rs.getInt("FlowStatus")));// 无效按钮
					list.add(row);
				}
			}
			JSONObject result = QzSelect.pageResult(con, sql, page, rows, list);
			result.put("filterFields", "OrderName,OrderDate");
			CommFunc.writeJson(response, result);
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
		} finally {
			DbPool.close(rs, ps, con);
		}
	}
}
