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

import com.common.CommFunc;
import com.common.DbPool;
import com.common.Workflow;import com.common.QzSelect;
import com.common.QzUpdate;

/**
 * 删除订单（order）
 * 作者：岚拓，日期：2026-3-07
 */
@WebServlet("/api/order/OrderDelete")
public class OrderDelete extends HttpServlet {
	private static final long serialVersionUID = 1L;

	protected void doPost(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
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
			con.setAutoCommit(false);
			try {
				// 要删的行须存在
				ps = con.prepareStatement("select count(*) from order where ID=?");
				if (ps != null) {
				  ps.setLong(1, ID);// 编号
					rs = ps.executeQuery();
					if (!rs.next() || rs.getInt(1) == 0) {
						con.rollback();
						CommFunc.writeResult(response, "212", "对象不存在!");
						return;
					}
				}
				DbPool.close(rs, ps);
				ps = con.prepareStatement("update order set IsValid=0 where ID=?;");
				if (ps != null) {
					synchronized (this) {
					ps.setLong(1, ID);// 编号
						ps.executeUpdate();
					}
				}
				DbPool.close(ps);
				afterDelete(con, QzUpdate.getKeyId(request, "ID"));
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
				// 删除明细表orderDetail
				ps = con.prepareStatement("update orderDetail set IsValid=0 where orderID=?;");
				ps.setLong(1, ID);
				ps.executeUpdate();
		} finally {
			DbPool.close(ps);
		}					// 删除工作流					Workflow.deleteWorkflow(con, "order", ID);
	}
}
