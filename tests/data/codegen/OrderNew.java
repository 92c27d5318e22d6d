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
import com.google.gson.JsonArray;
import com.google.gson.JsonObject;

/**
 * 新建订单（order）
 * 作者：岚拓，日期：2026-3-07
 */
@WebServlet("/api/order/OrderNew")
public class OrderNew extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 逐行导入时一行的插入语句
	private static final String INSERT_ONE = "insert into order (ID, OrderName, PayType, OrderDate, FlowStatus, CreateUser, UpdateTime, IsValid) values (?,?,?,?,?,?,?,?)";

	// 新建页面
	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		String sHtml = CommFunc.getPageHtml(request, "order/OrderNew.html");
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
						sHtml = sHtml.replaceAll("@OrderName@", "");// 订单名称,简称
						sHtml = sHtml.replaceAll("@PayType@", CommFunc.getDropdownList("dictionary.payType", 0, 7));// 支付方式
						sHtml = sHtml.replaceAll("@OrderDate@", "");// 下单日期
						sHtml = sHtml.replaceAll("@FlowStatus@", "");// 流程状态
						sHtml = sHtml.replaceAll("@IsValid@", "");// 有效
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
		int CurrentOrgID = CommFunc.getCurrentOrgID(request);// 当前机构ID
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
		if ("muti".equals(request.getParameter("action"))) {
			newMuti(request, response, logonUserid);
			return;
		}
		String OrderName = CommFunc.getRequestString(request, "OrderName", "");// 订单名称,简称
		int PayType = CommFunc.getRequestInt(request, "PayType", -1);// 支付方式
		Date OrderDate = CommFunc.getRequestDate(request, "OrderDate", null);// 下单日期
		int FlowStatus = CommFunc.getRequestInt(request, "FlowStatus", -1);// 流程状态
		int IsValid = CommFunc.getRequestInt(request, "IsValid", -1);// 有效
		String sError = CommFunc.checkRequest(request, "OrderName,PayType", "OrderName=varchar,PayType=int");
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
				// 校验重复：OrderName
				if (countRepeated(con, request, logonUserid, systemDatetime) > 0) {
					con.rollback();
					CommFunc.writeResult(response, "210", "OrderName重复!");
					return;
				}
				synchronized (this) {
					if (CurrentOrgID != 0) {
						String[] insertColumns = new String[] { "OrderName","PayType","OrderDate","FlowStatus","CreateUser=sysuser","UpdateTime=sysdatetime","IsValid=1" };
						if (insertColumns.length == 0) {
							// 没有勾选新建的字段：不插入空行
							con.rollback();
							CommFunc.writeResult(response, "998", "没有可新建的字段!");
							return;
						}
						ps = QzNew.prepareInsert(con, "order", insertColumns);
						ps.setString(1, OrderName);// 订单名称,简称
						ps.setInt(2, PayType);// 支付方式
						ps.setDate(3, OrderDate);// 下单日期
						ps.setInt(4, FlowStatus);// 流程状态
						ps.setInt(5, IsValid);// 有效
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

		JsonArray rows = CommFunc.getRequestJsonArray(request, "rows");
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			// 只有数据库编号的列才从当前最大 id 往后排；没有这样的列就不查
			String maxIdColumn = "ID";
			long maxId = 0;
			if (maxIdColumn.length() > 0) {
				ps = con.prepareStatement("select max(" + maxIdColumn + ") from order" + QzSelect.whereOf(""));
				if (rows.size() > 0) {
					synchronized (this) {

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
						sInsert = sInsert + String.valueOf(maxId + i) + ",";
						sInsert = sInsert + "'" + jsonObject.get("OrderName").getAsString() + "',";
						sInsert = sInsert + jsonObject.get("PayType").getAsString() + ",";
						sInsert = sInsert + "'" + jsonObject.get("OrderDate").getAsString() + "',";
						sInsert = sInsert + jsonObject.get("FlowStatus").getAsString() + ",";
						sInsert = sInsert + "'" + logonUserid + "',";
						sInsert = sInsert + "now()" + ",";
						sInsert = sInsert + jsonObject.get("IsValid").getAsString() + "";
						sValues = CommFunc.addStr(sValues, "(" + sInsert + ")", ",");
					}
				}
				QzNew.execute(con, "insert into order (ID, OrderName, PayType, OrderDate, FlowStatus, CreateUser, UpdateTime, IsValid) values " + sValues);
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
		int OrderNumberNew = QzNew.getOrderNumberNew(request, "orderDetail", "");// 明细表新顺序号
				// 明细表orderDetail：按 detailList 逐行插入
				QzNew.insertDetail(con, request, "detailList", "orderDetail", new String[] { "orderID=" + insertNewId,"GoodsName","Amount","CreateTime=sysdatetime","IsValid=1" });
				// 新建后启动工作流					// 增加工作流					int rel = Workflow.addWorkflow(request, response, con, "order", insertNewId, 0, 3, logonUserid, "new");
				if (rel < 0) {
					throw new Exception("OrderNew workflow");
				}
	}

	// 与请求中校验重复的字段（及主键）相同的行数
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
					ps = con.prepareStatement("select count(*) from order" + QzSelect.whereOf("OrderName=?"));
				ps.setString(1, OrderName);// 订单名称,简称
					rs = ps.executeQuery();
					return rs.next() ? rs.getInt(1) : 0;
				} finally {
					DbPool.close(rs, ps);
				}
			}
		}.count();
	}

	// 新建与修改共用的取值校验
	public static String checkValues(HttpServletRequest request) {
		long ID = CommFunc.getRequestLong(request, "ID", -1);// 编号
		String OrderName = CommFunc.getRequestString(request, "OrderName", "");// 订单名称,简称
		int PayType = CommFunc.getRequestInt(request, "PayType", -1);// 支付方式
		Date OrderDate = CommFunc.getRequestDate(request, "OrderDate", null);// 下单日期
		int FlowStatus = CommFunc.getRequestInt(request, "FlowStatus", -1);// 流程状态
		String CreateUser = CommFunc.getRequestString(request, "CreateUser", "");// 创建人
		Timestamp UpdateTime = CommFunc.getRequestTimestamp(request, "UpdateTime", null);// 修改时间
		int IsValid = CommFunc.getRequestInt(request, "IsValid", -1);// 有效
		return CommFunc.checkRequest(request, "OrderName,PayType", "OrderName=varchar,PayType=int");
	}
}
