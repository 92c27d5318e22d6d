package com.lantuo@java_classPath@.entity;

import java.math.BigDecimal;
import java.util.ArrayList;
import java.util.Date;
import java.util.List;
@java_import@
/**
 * @tableName@（@tableCode_real@）的查询条件
 */
public class @tableCode_big@Criteria {
    protected List<Criteria> oredCriteria = new ArrayList<>();

    public Criteria createCriteria() {
        Criteria criteria = new Criteria();
        oredCriteria.add(criteria);
        return criteria;
    }

    public List<Criteria> getOredCriteria() {
        return oredCriteria;
    }

    public static class Criteria extends GeneratedCriteria {
    }

    // One condition of a criteria: no value, one value or two (between).
    public static class Criterion {
        private final String condition;
        private final Object value;
        private final Object secondValue;

        protected Criterion(String condition) {
            this(condition, null, null);
        }

        protected Criterion(String condition, Object value) {
            this(condition, value, null);
        }

        protected Criterion(String condition, Object value, Object secondValue) {
            this.condition = condition;
            this.value = value;
            this.secondValue = secondValue;
        }

        public String getCondition() {
            return condition;
        }

        public Object getValue() {
            return value;
        }

        public Object getSecondValue() {
            return secondValue;
        }
    }

    protected abstract static class GeneratedCriteria {
        protected List<Criterion> criteria = new ArrayList<>();

        protected void addCriterion(String condition) {
            criteria.add(new Criterion(condition));
        }

        protected void addCriterion(String condition, Object value, String property) {
            if (value == null) {
                throw new RuntimeException("Value for " + property + " cannot be null");
            }
            criteria.add(new Criterion(condition, value));
        }

        protected void addCriterion(String condition, Object value1, Object value2, String property) {
            if (value1 == null || value2 == null) {
                throw new RuntimeException("Between values for " + property + " cannot be null");
            }
            criteria.add(new Criterion(condition, value1, value2));
        }

@java_model_criteria@
    }
}
