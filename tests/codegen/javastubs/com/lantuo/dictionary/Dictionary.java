package com.lantuo.dictionary;

public class Dictionary {
    public String getValuecontent() {
        return "";
    }
}
