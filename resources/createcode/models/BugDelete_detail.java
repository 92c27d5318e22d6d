---				// 删除明细表@tableCode_real@Detail
				ps = con.prepareStatement("@java_deleteDetailSql@");
				ps.setLong(1, ID);
				ps.executeUpdate();
