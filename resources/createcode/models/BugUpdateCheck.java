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
import com.common.QzUpdate;

/**
 * 修改@tableName@（@tableCode_real@）
 * 作者：@createuser@，日期：@createdatetime@
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@Update")
public class @tableCode_big@Update extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 修改页面，填入当前值
	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
@java_request_info@
		String sHtml = CommFunc.getPageHtml(request, "@tableCode_low@/@tableCode_big@Update.html");
		if (sHtml == null) {
			CommFunc.writeResult(response, "996", "其它异常!");
			return;
		}
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			ps = con.prepareStatement("select * from @tableCode_real@ where @java_where_update@");
			if (ps != null) {
@java_sqlParam_info@
				rs = ps.executeQuery();
				if (rs.next()) {
					synchronized (this) {
@java_replace_Update@
					}
				}
			}
		} catch (Exception e) {
			CommFunc.writeResult(response, "999", "读写数据库异常!");
			return;
		} finally {
			DbPool.close(rs, ps, con);
		}
		CommFunc.writeHtml(response, sHtml);
	}

	// 保存修改；action 为 quick 时只按字段名更新
	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
@java_request_update@
		String sError = CommFunc.checkRequest(request, "@java_checkNotNull_update@", "@java_checkType_update@");
		if (sError.length() > 0) {
			CommFunc.writeResult(response, "998", sError);
			return;
		}
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			con.setAutoCommit(false);
			try {
				// 校验重复：@java_checkRepetName@，不算本行
				if (countRepeated(con, request, logonUserid, systemDatetime) > 0) {
					con.rollback();
					CommFunc.writeResult(response, "210", "@java_checkRepetName@重复!");
					return;
				}
				if ("quick".equals(request.getParameter("action"))) {
					QzUpdate.runUpdate(con, request, "@tableCode_real@", new String[] { @java_runParam_update@ }, "@java_runwhere_update@");
				} else {
					ps = con.prepareStatement("update @tableCode_real@ set @java_sql_updateFields@ where @java_where_update@");
					if (ps != null) {
@java_sqlParam_update@
						QzUpdate.bindWhere(ps, request, "@java_runwhere_update@");
						ps.executeUpdate();
					}
				}
				afterUpdate(con, request, logonUserid, QzUpdate.getKeyId(request, "@java_runwhere_update@"));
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
		CommFunc.writeResult(response, "001", "成功!");
	}

	// 与请求中校验重复的字段（及主键）相同的行数，不算本行
	private int countRepeated(Connection con, HttpServletRequest request, String logonUserid, Timestamp systemDatetime) throws Exception {
		// 主键取自请求，作为成员；新建与修改的同名字段作为局部变量优先
		return new Object() {
@java_request_newMuti@
			int count() throws Exception {
@java_request_NewUpdate@
				PreparedStatement ps = null;
				ResultSet rs = null;
				try {
					ps = con.prepareStatement("select count(*) from @tableCode_real@" + QzSelect.whereOf("@java_where_checkRepet@") + QzSelect.andNot("@java_where_update@"));
@java_sqlParam_checkRepet@
					QzUpdate.bindWhere(ps, request, "@java_runwhere_update@");
					rs = ps.executeQuery();
					return rs.next() ? rs.getInt(1) : 0;
				} finally {
					DbPool.close(rs, ps);
				}
			}
		}.count();
	}

	// 修改后的明细表与工作流；ID 为本行主键值，明细行的机构、部门、学段与顺序号取自请求
	private void afterUpdate(Connection con, HttpServletRequest request, String logonUserid, long ID) throws Exception {
		int CurrentOrgID = CommFunc.getCurrentOrgID(request);// 当前机构ID
		int CurrentDepartmentID = CommFunc.getCurrentDepartmentID(request);// 当前部门ID
		int CurrentLearningStageID = CommFunc.getCurrentLearningStageID(request);// 当前学段ID
		int OrderNumberNew = QzNew.getOrderNumberNew(request, "@tableCode_real@Detail", "");// 明细表新顺序号
		int FlowStatus = CommFunc.getRequestInt(request, "FlowStatus", 0);// 工作流状态
		int ActionID = CommFunc.getRequestInt(request, "ActionID", 2);// 动作, 默认提交
		PreparedStatement ps = null;
		try {
@java_detail_workflow_update@		} finally {
			DbPool.close(ps);
		}
	}
}
