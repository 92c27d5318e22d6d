package com.lantuo@java_classPath@.dao;

import java.util.List;

import org.apache.ibatis.annotations.Mapper;
import org.apache.ibatis.annotations.Param;

import com.lantuo@java_classPath@.entity.@tableCode_big@;
import com.lantuo@java_classPath@.entity.@tableCode_big@Criteria;

/**
 * @tableName@（@tableCode_real@）的数据访问
 */
@Mapper
public interface @tableCode_big@Dao {
    List<@tableCode_big@> selectByExample(@tableCode_big@Criteria example);

    @tableCode_big@ selectByPrimaryKey(Object key);

    int deleteByPrimaryKey(Object key);

    int insert(@tableCode_big@ record);

    int insertSelective(@tableCode_big@ record);

    int updateByExampleSelective(@Param("record") @tableCode_big@ record, @Param("example") @tableCode_big@Criteria example);

    int updateByExample(@Param("record") @tableCode_big@ record, @Param("example") @tableCode_big@Criteria example);

    int updateByPrimaryKeySelective(@tableCode_big@ record);

    int updateByPrimaryKey(@tableCode_big@ record);
}
