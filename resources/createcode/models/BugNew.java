package com.api@java_classPath@.@tableCode_low@;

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

import com.common.CommFunc;
import com.common.DbPool;
@java_importDeleteWorkflow@import com.common.QzNew;
import com.common.QzSelect;
import com.google.gson.JsonArray;
import com.google.gson.JsonObject;

/**
 * 新建@tableName@（@tableCode_real@）
 * 作者：@createuser@，日期：@createdatetime@
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@New")
public class @tableCode_big@New extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 逐行导入时一行的插入语句
	private static final String INSERT_ONE = "insert into @tableCode_real@ (@java_sql_insertFields@) values (@java_sql_insertValues@)";

	// 新建页面
	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String sHtml = CommFunc.getPageHtml(request, "@tableCode_low@/@tableCode_big@New.html");
		if (sHtml == null) {
			CommFunc.writeResult(response, "996", "其它异常!");
			return;
		}
		Connection con = null;
		try {
			con = DbPool.getConnection();
			if (con != null) {
				synchronized (this) {
					if (sHtml.length() > 0) {
@java_replace_New@
					}
				}
			}
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
			return;
		} finally {
			DbPool.close(con);
		}
		CommFunc.writeHtml(response, sHtml);
	}

	// 新建一行；action 为 muti 时按 rows 批量导入
	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		int CurrentOrgID = CommFunc.getCurrentOrgID(request);// 当前机构ID@java_getCurrentDepartmentID@@java_getCurrentLearningStageID@
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
		if ("muti".equals(request.getParameter("action"))) {
			newMuti(request, response, logonUserid);
			return;
		}
@java_request_new@
		String sError = CommFunc.checkRequest(request, "@java_checkNotNull_new@", "@java_checkType_new@");
		if (sError.length() > 0) {
			CommFunc.writeResult(response, "998", sError);
			return;
		}
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		long insertNewId = -1;
		try {
			con = DbPool.getConnection();
			con.setAutoCommit(false);
			try {
				synchronized (this) {
					if (CurrentOrgID != 0) {@java_getOrderNumberNew@
						String[] insertColumns = new String[] { @java_runParam_insert@ };
						if (insertColumns.length == 0) {
							// 没有勾选新建的字段：不插入空行
							con.rollback();
							CommFunc.writeResult(response, "998", "没有可新建的字段!");
							return;
						}
						ps = QzNew.prepareInsert(con, "@tableCode_real@", insertColumns);
@java_sqlParam_new@
						ps.executeUpdate();
						insertNewId = QzNew.getInsertId(ps);
					}
				}
				afterInsert(con, request, response, logonUserid, insertNewId);
				con.commit();
			} catch (Exception e) {
				con.rollback();
				throw e;
			}
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
			return;
		} finally {
			DbPool.close(rs, ps, con);
		}
		CommFunc.writeId(response, insertNewId);
	}

	// 批量导入：新 id 从当前最大 id 往后排
	private void newMuti(HttpServletRequest request, HttpServletResponse response, String logonUserid) throws IOException {
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
@java_request_newMuti@
		JsonArray rows = CommFunc.getRequestJsonArray(request, "rows");
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			// 只有数据库编号的列才从当前最大 id 往后排；没有这样的列就不查
			String maxIdColumn = "@java_maxid_new@";
			long maxId = 0;
			if (maxIdColumn.length() > 0) {
				ps = con.prepareStatement("select max(" + maxIdColumn + ") from @tableCode_real@" + QzSelect.whereOf("@java_where_maxid@"));
				if (rows.size() > 0) {
					synchronized (this) {
@java_sqlParam_maxid@
					}
				}
				rs = ps.executeQuery();
				maxId = rs.next() ? rs.getLong(1) : 0;
			}
			if (rows.size() == 1) {
				QzNew.insertJson(con, INSERT_ONE, rows.get(0).getAsJsonObject());
			} else {
				String sValues = "";
				for (int i = 0; i < rows.size(); i++) {
					JsonObject jsonObject = rows.get(i).getAsJsonObject();
					if (jsonObject != null) {
						String sInsert = "";
@java_insertInto_str@
						sValues = CommFunc.addStr(sValues, "(" + sInsert + ")", ",");
					}
				}
				QzNew.execute(con, "insert into @tableCode_real@ (@java_sql_insertFields@) values " + sValues);
			}
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
			return;
		} finally {
			DbPool.close(rs, ps, con);
		}
		CommFunc.writeResult(response, "001", "成功!");
	}

	// 新建后的明细表与工作流；明细行的机构、部门、学段与顺序号取自请求
	private void afterInsert(Connection con, HttpServletRequest request, HttpServletResponse response, String logonUserid, long insertNewId) throws Exception {
		int CurrentOrgID = CommFunc.getCurrentOrgID(request);// 当前机构ID
		int CurrentDepartmentID = CommFunc.getCurrentDepartmentID(request);// 当前部门ID
		int CurrentLearningStageID = CommFunc.getCurrentLearningStageID(request);// 当前学段ID
		int OrderNumberNew = QzNew.getOrderNumberNew(request, "@tableCode_real@Detail", "");// 明细表新顺序号
@java_detail_workflow_new@	}

	// 新建与修改共用的取值校验
	public static String checkValues(HttpServletRequest request) {
@java_request_NewUpdate@
		return CommFunc.checkRequest(request, "@java_checkNotNull_new@", "@java_checkType_new@");
	}
}
