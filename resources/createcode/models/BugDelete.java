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
@java_importDeleteWorkflow@import com.common.QzSelect;
import com.common.QzUpdate;

/**
 * 删除@tableName@（@tableCode_real@）
 * 作者：@createuser@，日期：@createdatetime@
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@Delete")
public class @tableCode_big@Delete extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
@java_request_delete@
		String sError = CommFunc.checkRequest(request, "@java_checkNotNull_delete@", "@java_checkType_delete@");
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
				// 要删的行须存在
				ps = con.prepareStatement("select count(*) from @tableCode_real@ where @java_where_delete@");
				if (ps != null) {
@java_sqlParam_exist@
					rs = ps.executeQuery();
					if (!rs.next() || rs.getInt(1) == 0) {
						con.rollback();
						CommFunc.writeResult(response, "212", "对象不存在!");
						return;
					}
				}
				DbPool.close(rs, ps);
				ps = con.prepareStatement("@java_deleteSql@");
				if (ps != null) {
					synchronized (this) {
@java_sqlParam_delete@
						ps.executeUpdate();
					}
				}
				DbPool.close(ps);
				afterDelete(con, QzUpdate.getKeyId(request, "@java_runwhere_update@"));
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

	// 删除后的明细表与工作流；ID 为本行主键值
	private void afterDelete(Connection con, long ID) throws Exception {
		PreparedStatement ps = null;
		try {
@java_detail_delete@		} finally {
			DbPool.close(ps);
		}@java_deleteWorkflow@
	}
}
