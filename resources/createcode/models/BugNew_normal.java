				// 无明细表、无工作流
				if (insertNewId < 0) {
					throw new Exception("@tableCode_big@New");
				}
