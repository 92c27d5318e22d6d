package com.lantuo.dictionary;

public interface DictionaryService {
    Dictionary selectByCodeAndVal(String code, Object value);

    // The row of another table by its id; its value content is the row's name.
    Dictionary selectByTableAndId(String table, Object id);
}
