package com.api@java_classPath@.@tableCode_low@;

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
@java_importDeleteWorkflow@import com.common.QzSelect;
import com.common.WhereDTO;

/**
 * @tableName@列表（@tableCode_real@），pc 与 app 两种返回
 * 作者：@createuser@，日期：@createdatetime@
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@List")
public class @tableCode_big@List extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 表格的列标题
	public static String getColNames() {
		return "[@java_dataDridParam_colNames@]";
	}

	// 表格的列定义
	public static String getColModel() {
		String temp = "[";
		if (temp != null) {
			synchronized (@tableCode_big@List.class) {
@java_dataDridParam_colModel@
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
		int CurrentOrgID = CommFunc.getCurrentOrgID(request);// 当前机构ID@java_getCurrentDepartmentID@@java_getCurrentLearningStageID@
		int page = CommFunc.getRequestInt(request, "page", 1);// 第几页
		int rows = CommFunc.getRequestInt(request, "rows", 10);// 每页行数
		String sidx = CommFunc.getRequestString(request, "sidx", "");// 排序字段
		String sord = CommFunc.getRequestString(request, "sord", "");// 排序方式
		String action = CommFunc.getRequestString(request, "action", "");// 导出：export
@java_request_list@
		String sError = CommFunc.checkRequest(request, "@java_checkNotNull_list@", "@java_checkType_list@");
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
@java_filter_WhereByRequest@
				where = QzSelect.getWhere(paList);
@java_filter_IsValid@				@java_addWhereOrg_Notes@where = QzSelect.addWhere_Org(where, @java_CurrentOrgID@);
				where = QzSelect.addWhere_Department(where, @java_CurrentDepartmentID@);
			}
			if ("export".equals(action)) {
				// 导出按各筛选值精确匹配
				ps = con.prepareStatement("select * from @tableCode_real@" + QzSelect.whereOf("@java_where_list@"));
				synchronized (this) {
@java_sqlParam_list@
				}
				rs = ps.executeQuery();
				CommFunc.exportExcel(response, rs, new String[] { @java_exportExcel_code@ }, new String[] { @java_exportExcel_name@ });
				return;
			}
			String sql = "select * from @tableCode_real@" + where + QzSelect.orderBy(sidx, sord, "@java_orderby@");
			ps = QzSelect.prepareList(con, sql, page, rows);
			int p = 1;
			if (ps != null) {
				synchronized (this) {
@java_filter_PsParamByRequest@
				}
			}
			rs = ps.executeQuery();
			JSONArray list = new JSONArray();
			if ("grid".equals(action)) {
				while (rs.next()) {
					JSONObject row = new JSONObject();
					if (row != null) {
@java_dataDridParam_dataJson@
					}
					list.add(row);
				}
			} else {
				boolean isPc = !"app".equals(CommFunc.getTerminalSource(request));
				while (rs.next()) {
					JSONObject row = new JSONObject();
					if (isPc) {
@java_data_list@
					} else {
@java_data_list_app@
					}
					list.add(row);
				}
			}
			JSONObject result = QzSelect.pageResult(con, sql, page, rows, list);
			result.put("filterFields", "@java_where_listFilter@");
			CommFunc.writeJson(response, result);
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
		} finally {
			DbPool.close(rs, ps, con);
		}
	}
}
