// Stands in for the generated sender in the dialog tests: records what the dialog passes.
public class SmtpMail {
    static boolean fResult;
    static SmtpMail last;
    static final String FAILURE = "Why it failed.";

    String stMailFrom;
    String stMailTo;
    String stHost;
    boolean fDisk;
    int cMinRetry;
    String stSubject;
    String stText;

    public SmtpMail(String stMailFrom, String stMailTo, String stHost, boolean fDisk, int cMinRetry) {
        this.stMailFrom = stMailFrom;
        this.stMailTo = stMailTo;
        this.stHost = stHost;
        this.fDisk = fDisk;
        this.cMinRetry = cMinRetry;
        last = this;
    }

    public boolean Send(String stSubject, String stText) {
        this.stSubject = stSubject;
        this.stText = stText;
        return fResult;
    }

    public String FailureText() {
        return FAILURE;
    }

    public boolean RetryScheduled() {
        return false;
    }

    public static boolean RetryPending() {
        return false;
    }
}
