				// 明细表@tableCode_real@Detail：按 detailList 逐行插入
				QzNew.insertDetail(con, request, "detailList", "@tableCode_real@Detail", new String[] { "@tableCode_real@ID=" + insertNewId@java_paramsDetailList@ });
				// 新建后启动工作流@java_addWorkflow@
				if (rel < 0) {
					throw new Exception("@tableCode_big@New workflow");
				}
