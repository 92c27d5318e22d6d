				// 明细表@tableCode_real@Detail：删除旧行后按 detailList 重新插入
				ps = con.prepareStatement("@java_deleteDetailSql@");
				ps.setLong(1, ID);
				ps.executeUpdate();
				QzNew.insertDetail(con, request, "detailList", "@tableCode_real@Detail", new String[] { "@tableCode_real@ID=" + ID@java_paramsDetailList@ });
				// 按动作提交工作流
				Workflow.submitWorkflow(con, "@tableCode_real@", ID, FlowStatus, ActionID, logonUserid);
