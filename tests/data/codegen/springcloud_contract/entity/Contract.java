package com.lantuo.oa.entity;

import java.math.BigDecimal;
import java.util.Date;
import com.fasterxml.jackson.annotation.JsonProperty;

/**
 * 合同（contract）
 * 作者：岚拓，日期：2026-3-07
 */
public class Contract {
    //编号
    @JsonProperty(value = "id")
    private Integer id;

    //标题
    @JsonProperty(value = "title")
    private String title;

    //签订时间
    @JsonProperty(value = "signTime")
    private Date signtime;

    //更新时间
    @JsonProperty(value = "UpdateTime")
    private Date updatetime;

    //状态
    @JsonProperty(value = "status")
    private String status;

    //客户
    @JsonProperty(value = "customerId")
    private Integer customerid;

    //代理人
    @JsonProperty(value = "agentId")
    private Integer agentid;

    //流程状态
    @JsonProperty(value = "FlowStatus")
    private Integer flowstatus;

    //金额
    @JsonProperty(value = "amount")
    private BigDecimal amount;

    public Integer getId() {
        return id;
    }

    public Contract setId(Integer id) {
        this.id = id;
		return this;
    }

    public String getTitle() {
        return title;
    }

    public Contract setTitle(String title) {
        this.title = title == null ? null : title.trim();
		return this;
    }

    public Date getSigntime() {
        return signtime;
    }

    public Contract setSigntime(Date signtime) {
        this.signtime = signtime;
		return this;
    }

    public Date getUpdatetime() {
        return updatetime;
    }

    public Contract setUpdatetime(Date updatetime) {
        this.updatetime = updatetime;
		return this;
    }

    public String getStatus() {
        return status;
    }

    public Contract setStatus(String status) {
        this.status = status == null ? null : status.trim();
		return this;
    }

    public Integer getCustomerid() {
        return customerid;
    }

    public Contract setCustomerid(Integer customerid) {
        this.customerid = customerid;
		return this;
    }

    public Integer getAgentid() {
        return agentid;
    }

    public Contract setAgentid(Integer agentid) {
        this.agentid = agentid;
		return this;
    }

    public Integer getFlowstatus() {
        return flowstatus;
    }

    public Contract setFlowstatus(Integer flowstatus) {
        this.flowstatus = flowstatus;
		return this;
    }

    public BigDecimal getAmount() {
        return amount;
    }

    public Contract setAmount(BigDecimal amount) {
        this.amount = amount;
		return this;
    }
}
