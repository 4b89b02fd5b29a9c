package com.vroomly.game;

/**
 * Analytics calls from the native library. This desktop build keeps the last call
 * (its name, texts in order and number) so the native side can be checked.
 */
public final class AnalyticsHelper {
    private static String lastCall = "";
    private static String[] lastTexts = new String[0];
    private static long lastNumber;
    private static int calls;

    private AnalyticsHelper() {}

    public static void sendScreen(String screen) {
        record("sendScreen", 0, screen);
    }

    public static void sendEvent(String category, String action, String label, long value) {
        record("sendEvent", value, category, action, label);
    }

    public static void sendTimer(String category, String name, String label, long ms) {
        record("sendTimer", ms, category, name, label);
    }

    public static synchronized String lastCall() {
        return lastCall;
    }

    /** The last call's text argument at index, or null past the end. */
    public static synchronized String lastText(int index) {
        return index >= 0 && index < lastTexts.length ? lastTexts[index] : null;
    }

    public static synchronized long lastNumber() {
        return lastNumber;
    }

    public static synchronized int callCount() {
        return calls;
    }

    private static synchronized void record(String call, long number, String... texts) {
        lastCall = call;
        lastTexts = texts;
        lastNumber = number;
        ++calls;
    }
}
