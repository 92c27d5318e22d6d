package com.lantuo.oa.dao;

import java.util.List;

import org.apache.ibatis.annotations.Mapper;
import org.apache.ibatis.annotations.Param;

import com.lantuo.oa.entity.Contract;
import com.lantuo.oa.entity.ContractCriteria;

/**
 * 合同（contract）的数据访问
 */
@Mapper
public interface ContractDao {
    List<Contract> selectByExample(ContractCriteria example);

    Contract selectByPrimaryKey(Object key);

    int deleteByPrimaryKey(Object key);

    int insert(Contract record);

    int insertSelective(Contract record);

    int updateByExampleSelective(@Param("record") Contract record, @Param("example") ContractCriteria example);

    int updateByExample(@Param("record") Contract record, @Param("example") ContractCriteria example);

    int updateByPrimaryKeySelective(Contract record);

    int updateByPrimaryKey(Contract record);
}
