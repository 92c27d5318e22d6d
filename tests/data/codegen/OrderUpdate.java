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
import com.common.Workflow;import com.common.QzNew;
import com.common.QzSelect;
import com.common.QzUpdate;

/**
 * 修改订单（order）
 * 作者：岚拓，日期：2026-3-07
 */
@WebServlet("/api/order/OrderUpdate")
public class OrderUpdate extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 修改页面，填入当前值
	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
		long ID = CommFunc.getRequestLong(request, "ID", -1);// 编号
		String sHtml = CommFunc.getPageHtml(request, "order/OrderUpdate.html");
		if (sHtml == null) {
			CommFunc.writeResult(response, "996", "其它异常!");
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
					synchronized (this) {
						sHtml = sHtml.replaceAll("@ID@", rs.getString("ID"));// 编号
						sHtml = sHtml.replaceAll("@OrderName@", rs.getString("OrderName"));// 订单名称,简称
						sHtml = sHtml.replaceAll("@PayType@", CommFunc.getDropdownList("dictionary.payType", 0, 7));// 支付方式
						sHtml = sHtml.replaceAll("@OrderDate@", CommFunc.dateToString(rs.getDate("OrderDate")));// 下单日期
						sHtml = sHtml.replaceAll("@FlowStatus@", rs.getString("FlowStatus"));// 流程状态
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
		long ID = CommFunc.getRequestLong(request, "ID", -1);// 编号
		String OrderName = CommFunc.getRequestString(request, "OrderName", "");// 订单名称,简称
		int PayType = CommFunc.getRequestInt(request, "PayType", -1);// 支付方式
		Date OrderDate = CommFunc.getRequestDate(request, "OrderDate", null);// 下单日期
		int FlowStatus = CommFunc.getRequestInt(request, "FlowStatus", 0);// 工作流状态
		int ActionID = CommFunc.getRequestInt(request, "ActionID", 2);// 动作, 默认提交
		String sError = CommFunc.checkRequest(request, "ID,OrderName,PayType", "ID=bigint,OrderName=varchar,PayType=int");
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
				// 校验重复：OrderName，不算本行
				if (countRepeated(con, request, logonUserid, systemDatetime) > 0) {
					con.rollback();
					CommFunc.writeResult(response, "210", "OrderName重复!");
					return;
				}
				if ("quick".equals(request.getParameter("action"))) {
					QzUpdate.runUpdate(con, request, "order", new String[] { "OrderName","PayType","OrderDate","FlowStatus","UpdateTime=sysdatetime" }, "ID");
				} else {
					ps = con.prepareStatement("update order set OrderName=?, PayType=?, OrderDate=?, FlowStatus=?, UpdateTime=? where ID=?");
					if (ps != null) {
						ps.setString(1, OrderName);// 订单名称,简称
						ps.setInt(2, PayType);// 支付方式
						ps.setDate(3, OrderDate);// 下单日期
						ps.setInt(4, FlowStatus);// 流程状态
						ps.setTimestamp(5, systemDatetime);// 修改时间
						QzUpdate.bindWhere(ps, request, "ID");
						ps.executeUpdate();
					}
				}
				afterUpdate(con, request, logonUserid, QzUpdate.getKeyId(request, "ID"));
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

			int count() throws Exception {
		long ID = CommFunc.getRequestLong(request, "ID", -1);// 编号
		String OrderName = CommFunc.getRequestString(request, "OrderName", "");// 订单名称,简称
		int PayType = CommFunc.getRequestInt(request, "PayType", -1);// 支付方式
		Date OrderDate = CommFunc.getRequestDate(request, "OrderDate", null);// 下单日期
		int FlowStatus = CommFunc.getRequestInt(request, "FlowStatus", -1);// 流程状态
		String CreateUser = CommFunc.getRequestString(request, "CreateUser", "");// 创建人
		Timestamp UpdateTime = CommFunc.getRequestTimestamp(request, "UpdateTime", null);// 修改时间
		int IsValid = CommFunc.getRequestInt(request, "IsValid", -1);// 有效
				PreparedStatement ps = null;
				ResultSet rs = null;
				try {
					ps = con.prepareStatement("select count(*) from order" + QzSelect.whereOf("OrderName=?") + QzSelect.andNot("ID=?"));
				ps.setString(1, OrderName);// 订单名称,简称
					QzUpdate.bindWhere(ps, request, "ID");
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
		int OrderNumberNew = QzNew.getOrderNumberNew(request, "orderDetail", "");// 明细表新顺序号
		int FlowStatus = CommFunc.getRequestInt(request, "FlowStatus", 0);// 工作流状态
		int ActionID = CommFunc.getRequestInt(request, "ActionID", 2);// 动作, 默认提交
		PreparedStatement ps = null;
		try {
				// 明细表orderDetail：删除旧行后按 detailList 重新插入
				ps = con.prepareStatement("update orderDetail set IsValid=0 where orderID=?;");
				ps.setLong(1, ID);
				ps.executeUpdate();
				QzNew.insertDetail(con, request, "detailList", "orderDetail", new String[] { "orderID=" + ID,"GoodsName","Amount","CreateTime=sysdatetime","IsValid=1" });
				// 按动作提交工作流
				Workflow.submitWorkflow(con, "order", ID, FlowStatus, ActionID, logonUserid);
		} finally {
			DbPool.close(ps);
		}
	}
}
