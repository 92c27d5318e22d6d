				// 新建后启动工作流@java_addWorkflow@
				if (rel < 0) {
					throw new Exception("@tableCode_big@New workflow");
				}
