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

import com.alibaba.fastjson.JSONObject;
import com.common.CommFunc;
import com.common.DbPool;
@java_importDeleteWorkflow@import com.common.QzSelect;

/**
 * @tableName@详情（@tableCode_real@）
 * 作者：@createuser@，日期：@createdatetime@
 */
@WebServlet("/api/@tableCode_low@/@tableCode_big@Info")
public class @tableCode_big@Info extends HttpServlet {
	private static final long serialVersionUID = 1L;

	// 一行的内容；action 为 page 时返回填好的详情页
	protected void doGet(HttpServletRequest request, HttpServletResponse response) throws ServletException, IOException {
		if (!CommFunc.checkToken(request, response)) {
			return;
		}
		String action = CommFunc.getRequestString(request, "action", "");
		String logonUserid = CommFunc.getLogonUserid(request);// 当前用户
		Timestamp systemDatetime = CommFunc.getSystemDatetime();// 系统时间
@java_request_info@
		String sError = CommFunc.checkRequest(request, "@java_checkNotNull_info@", "@java_checkType_info@");
		if (sError.length() > 0) {
			CommFunc.writeResult(response, "998", sError);
			return;
		}
		Connection con = null;
		PreparedStatement ps = null;
		ResultSet rs = null;
		try {
			con = DbPool.getConnection();
			ps = con.prepareStatement("select * from @tableCode_real@ where @java_where_info@");
			if (ps != null) {
@java_sqlParam_info@
				rs = ps.executeQuery();
				if (rs.next()) {
					JSONObject row = new JSONObject();
@java_data_info@
					if ("page".equals(action)) {
						String sHtml = CommFunc.getPageHtml(request, "@tableCode_low@/@tableCode_big@Info.html");
@java_replace_Info@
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
