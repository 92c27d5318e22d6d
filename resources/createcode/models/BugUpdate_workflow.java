				// 按动作提交工作流
				Workflow.submitWorkflow(con, "@tableCode_real@", ID, FlowStatus, ActionID, logonUserid);
