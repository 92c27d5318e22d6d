package com.lantuo.oa.request;

import java.util.Date;
import java.util.Objects;

import com.lantuo.common.KolsaStringUtils;
import com.lantuo.oa.entity.ContractCriteria;

/**
 * 合同列表的查询参数
 */
public class ContractRequestEntity {
    //标题
    private String title;

    //签订时间
    private String signtime;

    //更新时间
    private String updatetime;

    public String getTitle() {
      return title;
    }

    public void setTitle(String title) {
      this.title = title;
    }

    public String getSigntime() {
      return signtime;
    }

    public void setSigntime(String signtime) {
      this.signtime = signtime;
    }

    public String getUpdatetime() {
      return updatetime;
    }

    public void setUpdatetime(String updatetime) {
      this.updatetime = updatetime;
    }

    public void fillCriteria(ContractCriteria.Criteria c) {
    if (Objects.nonNull(this.getTitle())) {
      c.andTitleEqualTo(this.getTitle());
    }

    if (KolsaStringUtils.isNotEmpty(this.getSigntime())) {
      String [] dateRange = this.getSigntime().split("至");
      if (Objects.nonNull(dateRange) && dateRange.length > 0) {
        Date from = KolsaStringUtils.toDate(KolsaStringUtils.trimToEmpty(dateRange[0]));
        Date to = dateRange.length > 1 ? KolsaStringUtils.toDate(KolsaStringUtils.trimToEmpty(dateRange[1])) : null;
        if (Objects.nonNull(from) && Objects.nonNull(to)) {
          c.andSigntimeBetween(from, to);
        } else if (Objects.nonNull(from)) {
          c.andSigntimeGreaterThanOrEqualTo(from);
        } else if (Objects.nonNull(to)) {
          c.andSigntimeLessThanOrEqualTo(to);
        }
      }
    }

    if (Objects.nonNull(this.getUpdatetime())) {
      c.andUpdatetimeEqualTo(KolsaStringUtils.toDate(this.getUpdatetime()));
    }
    }
}
