// Delivers one message through an SMTP server, retrying in a background thread when asked to.
import java.io.*;
import java.net.*;
import java.util.*;

public class $$SmtpMail$$ implements Runnable {
    String stMailFrom;
    String stMailTo;
    String stHost;
    int cMinRetry;
    String stSubject;
    String stText;
    Socket socket;
    InputStream in;
    OutputStream out;
    DataInputStream din;
    PrintStream prout;
    int SMTPport = 25;

    // How an attempt ended: delivered, worth another attempt (no connection, an input/output
    // failure, a closed connection, no reply in time, a 4xx reply), or not (a 5xx reply, or a
    // setting that no retry changes).
    static final int SENT = 0;
    static final int TRANSIENT = 1;
    static final int PERMANENT = 2;
    static final int DEFAULT_TIMEOUT_SECONDS = 60;
    static final int MAX_LINE = 998;
    static final int MAX_QUOTED_LINE = 76;
    static final int MAX_WORD_BYTES = 45;  // 60 base64 characters: encoded words of 72
    static final String BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static final String HEX = "0123456789ABCDEF";

    String stReply;  // the code of the last reply read; null when none could be read
    String stReplyText;  // that reply as one line: its code and its lines' texts
    String stFailure;  // why the last attempt failed, as a sentence; null when it did not

    // A scheduled retry: when its next attempt starts. Every sender's running retry threads are
    // counted, so that a program can tell, before it ends, that a retry will not be made.
    boolean fRetrying;
    long msRetryAt;
    static int cRetriesPending;
    static int cMessages;  // messages composed, for their Message-IDs

    // The watchdog of the running attempt closes its socket when a reply is awaited too long.
    Thread threadWatchdog;
    long msTimeout;
    long msDeadline;
    boolean fAttemptOver;
    boolean fTimedOut;

    // A connector only connects (Connect): its attempt is over when the connection came or
    // failed, and it timed out when the attempt that wanted it gave up waiting.
    boolean fConnector;
    Exception exceptionConnect;

    public SmtpMail(String stMailFrom, String stMailTo, String stHost, boolean fDisk, int cMinRetry) {
        this.stMailFrom = stMailFrom;
        this.stMailTo = stMailTo;
        this.stHost = stHost;
        this.cMinRetry = cMinRetry;
    }

    // True when the first attempt delivered the message. What no attempt could deliver (a
    // missing text, an empty recipient, a line break in a header, an address that is not
    // ASCII) is refused before connecting, and is not retried; nor is a 5xx reply. When it
    // returns false, FailureText says why.
    public boolean Send(String stSubject, String stText) {
        this.stSubject = stSubject;
        this.stText = stText;
        stFailure = null;
        if (!CanSend()) {
            return false;
        }
        int nResult = SendAttempt();
        if (nResult == SENT) {
            return true;
        }
        if (nResult == TRANSIENT && cMinRetry > 0) {
            start();
        }
        return false;
    }

    // A connector, for Connect.
    private SmtpMail(String stServer, int nPort) {
        stHost = stServer;
        SMTPport = nPort;
        fConnector = true;
    }

    // The retry thread: retries every cMinRetry minutes until an attempt succeeds or is
    // refused for good. The watchdog thread of an attempt and a connector's thread run here too.
    public void run() {
        if (fConnector) {
            MakeConnection();
            return;
        }
        if (Thread.currentThread() == threadWatchdog) {
            Watch();
            return;
        }
        try {
            for (;;) {
                long msLeft = RetryAt() - System.currentTimeMillis();
                if (msLeft > 0) {
                    try {
                        Thread.sleep(msLeft);
                    } catch (InterruptedException e) {
                    }
                }
                if (SendAttempt() != TRANSIENT) {
                    return;
                }
                SetRetryAt(System.currentTimeMillis() + MinutesMillis(cMinRetry));
            }
        } finally {
            EndRetry();
        }
    }

    private void start() {
        synchronized (this) {
            fRetrying = true;
            msRetryAt = System.currentTimeMillis() + MinutesMillis(cMinRetry);
        }
        CountRetries(1);
        Thread thread = new Thread(this, "$$SmtpMail$$");
        thread.start();
    }

    // True while a retry thread of this sender runs.
    public synchronized boolean RetryScheduled() {
        return fRetrying;
    }

    // True while a retry thread of any sender runs: a program that ends now drops its retry.
    public static synchronized boolean RetryPending() {
        return cRetriesPending > 0;
    }

    private static synchronized void CountRetries(int cChange) {
        cRetriesPending += cChange;
    }

    private void EndRetry() {
        boolean fWasRetrying;
        synchronized (this) {
            fWasRetrying = fRetrying;
            fRetrying = false;
        }
        if (fWasRetrying) {
            CountRetries(-1);
        }
    }

    private synchronized long RetryAt() {
        return msRetryAt;
    }

    private synchronized void SetRetryAt(long ms) {
        msRetryAt = ms;
    }

    // Why the message was not sent and, when a retry is scheduled, when it comes.
    public String FailureText() {
        long msRetry;
        synchronized (this) {
            if (!fRetrying) {
                return stFailure;
            }
            msRetry = msRetryAt;
        }
        return stFailure + " Retrying at " + Clock(msRetry) + ", then every " + Minutes(cMinRetry)
            + ": do not send it again.";
    }

    private boolean CanSend() {
        if (stMailFrom == null || stMailTo == null || stHost == null || stSubject == null
            || stText == null) {
            return Refused("A text of the message is missing.");
        }
        if (stMailTo.length() == 0) {
            return Refused("No recipient.");
        }
        if (HasLineBreak(stMailFrom) || HasLineBreak(stMailTo) || HasLineBreak(stSubject)) {
            return Refused("A line break in the subject or an address.");
        }
        int iComment = CommentStart();
        String stFromAddress = iComment < 0 ? stMailFrom : stMailFrom.substring(0, iComment);
        if (!IsAscii(stMailTo) || !IsAscii(stFromAddress)) {
            return Refused("An address is not ASCII.");
        }
        return true;
    }

    private boolean Refused(String stWhy) {
        stFailure = stWhy;
        return false;
    }

    // An attempt's result, with why it failed.
    private int Failed(int nResult, String stWhy) {
        stFailure = stWhy;
        return nResult;
    }

    // One delivery over its own connection, never throwing.
    private int SendAttempt() {
        stReply = null;
        stFailure = null;
        try {
            return Deliver();
        } catch (UnknownHostException e) {
            return Failed(TRANSIENT, "This machine's own host name is unknown.");
        } catch (IOException e) {
            return Failed(TRANSIENT, "The connection failed (" + e.getMessage() + ").");
        } catch (RuntimeException e) {
            // A security manager that forbids the properties or the connection.
            return Failed(PERMANENT, "The run time does not allow it (" + e + ").");
        } finally {
            EndWatch();
            CloseSocket();
        }
    }

    // Every reply is checked; the first one that is not the expected code ends the attempt
    // without sending anything further.
    private int Deliver() throws IOException {
        String stServer = stHost;
        int nPort = SMTPport;
        if (Boolean.getBoolean("proxySmtpSet")) {
            stServer = System.getProperty("proxySmtpHost");
            Integer intPort = Integer.getInteger("proxySmtpPort");
            if (stServer == null || intPort == null) {
                return Failed(PERMANENT, "proxySmtpSet is true, but proxySmtpHost or a number in"
                    + " proxySmtpPort is missing.");
            }
            nPort = intPort.intValue();
        }
        if (nPort < 1 || nPort > 65535) {
            return Failed(PERMANENT, "Port " + nPort + " is not from 1 to 65535.");
        }
        long msTimeout = TimeoutMillis();
        String stWhere = stServer + ":" + nPort;
        Socket socketNew;
        try {
            socketNew = Connect(stServer, nPort, msTimeout);
        } catch (InterruptedIOException e) {
            return Failed(TRANSIENT, "Could not connect to " + stWhere + " within "
                + Seconds(msTimeout) + ".");
        } catch (UnknownHostException e) {
            return Failed(TRANSIENT, "Unknown host " + stServer + ".");
        } catch (IOException e) {
            return Failed(TRANSIENT, "Could not connect to " + stWhere + ".");
        }
        StartWatch(msTimeout);
        SetSocket(socketNew);
        in = socketNew.getInputStream();
        out = socketNew.getOutputStream();
        din = new DataInputStream(in);
        prout = new PrintStream(out);
        boolean fSent = Expect("220", "220");
        if (fSent) {
            String stLocalHost = InetAddress.getLocalHost().getHostName();
            fSent = xmit("HELO " + stLocalHost, "250")
                && xmit("MAIL FROM:<" + MailFromAddress() + ">", "250")
                && xmit("RCPT TO:<" + stMailTo + ">", "250", "251")
                && xmit("DATA", "354")
                && xmit(MessageData(stLocalHost), "250");
        }
        if (fSent) {
            return SENT;
        }
        return stReply != null && stReply.charAt(0) == '5' ? PERMANENT : TRANSIENT;
    }

    // The time allowed for the connection and for each reply: the property proxySmtpTimeout in
    // seconds, when it is a whole number above 0; else DEFAULT_TIMEOUT_SECONDS.
    private long TimeoutMillis() {
        Integer intSeconds = Integer.getInteger("proxySmtpTimeout");
        if (intSeconds == null || intSeconds.intValue() <= 0) {
            return DEFAULT_TIMEOUT_SECONDS * 1000L;
        }
        return intSeconds.intValue() * 1000L;
    }

    // Java 1.0's socket connects in its constructor, with no time limit of its own, so a
    // connector makes the connection in a thread of its own while this thread waits for it at
    // most msTimeout. A connector given up on ends by itself when its connection comes or fails,
    // and closes a connection that came too late.
    private static Socket Connect(String stServer, int nPort, long msTimeout) throws IOException {
        SmtpMail connector = new SmtpMail(stServer, nPort);
        Thread thread = new Thread(connector, "$$SmtpMail$$ connect");
        thread.setDaemon(true);
        thread.start();
        if (!connector.AwaitConnection(msTimeout)) {
            throw new InterruptedIOException("no connection in time");
        }
        Join(thread);
        return connector.Connection();
    }

    // The connector's thread.
    private void MakeConnection() {
        Socket socketNew = null;
        Exception exception = null;
        try {
            socketNew = new Socket(stHost, SMTPport);
        } catch (IOException e) {
            exception = e;
        } catch (RuntimeException e) {
            // A security manager that forbids the connection.
            exception = e;
        }
        synchronized (this) {
            socket = socketNew;
            exceptionConnect = exception;
            fAttemptOver = true;
            notify();
            if (fTimedOut) {
                CloseSocket();
            }
        }
    }

    // True when the connector's attempt ended within msTimeout; false when it is given up on.
    private synchronized boolean AwaitConnection(long msTimeout) {
        long msEnd = System.currentTimeMillis() + msTimeout;
        while (!fAttemptOver) {
            long msLeft = msEnd - System.currentTimeMillis();
            if (msLeft <= 0) {
                fTimedOut = true;
                return false;
            }
            try {
                wait(msLeft);
            } catch (InterruptedException e) {
            }
        }
        return true;
    }

    // The connector's socket, or what its connection failed with.
    private synchronized Socket Connection() throws IOException {
        if (exceptionConnect instanceof IOException) {
            throw (IOException) exceptionConnect;
        }
        if (exceptionConnect instanceof RuntimeException) {
            throw (RuntimeException) exceptionConnect;
        }
        return socket;
    }

    private static void Join(Thread thread) {
        while (thread != null && thread.isAlive()) {
            try {
                thread.join();
            } catch (InterruptedException e) {
            }
        }
    }

    // From the connection on, the watchdog closes the socket when a reply is awaited longer
    // than msTimeout.
    private synchronized void StartWatch(long msTimeout) {
        this.msTimeout = msTimeout;
        msDeadline = System.currentTimeMillis() + msTimeout;
        fAttemptOver = false;
        fTimedOut = false;
        threadWatchdog = new Thread(this, "$$SmtpMail$$ watchdog");
        threadWatchdog.setDaemon(true);
        threadWatchdog.start();
    }

    // Ends the watchdog and waits for it, so that one attempt's watchdog never outlives it.
    private void EndWatch() {
        Thread thread;
        synchronized (this) {
            fAttemptOver = true;
            notify();
            thread = threadWatchdog;
        }
        Join(thread);
    }

    // A new wait for the server starts now.
    private synchronized void Arm() {
        msDeadline = System.currentTimeMillis() + msTimeout;
        notify();
    }

    private synchronized void Watch() {
        while (!fAttemptOver) {
            long msLeft = msDeadline - System.currentTimeMillis();
            if (msLeft <= 0) {
                fTimedOut = true;
                CloseSocket();
                return;
            }
            try {
                wait(msLeft);
            } catch (InterruptedException e) {
            }
        }
    }

    private synchronized void SetSocket(Socket socket) throws IOException {
        this.socket = socket;
        if (fTimedOut) {
            throw new IOException("no connection in time");
        }
    }

    private synchronized void CloseSocket() {
        if (socket == null) {
            return;
        }
        try {
            socket.close();
        } catch (IOException e) {
            // System.out.println("$$CloseSocketError$$");
        }
        socket = null;
    }

    // Writes stSend and a CR LF; true when the stream took it.
    boolean xmit(String stSend) {
        Arm();
        prout.print(stSend + "\r\n");
        prout.flush();
        if (prout.checkError()) {
            stFailure = TimedOut() ? NoAnswer() : "The connection failed while sending.";
            return false;
        }
        return true;
    }

    // Writes stSend and reads the whole reply; true when its code is stRet.
    boolean xmit(String stSend, String stRet) {
        return xmit(stSend, stRet, stRet);
    }

    // Writes stSend and reads the whole reply; true when its code is stRet or stRetOther.
    boolean xmit(String stSend, String stRet, String stRetOther) {
        return xmit(stSend) && Expect(stRet, stRetOther);
    }

    // Reads the whole reply; true when its code is stRet or stRetOther, else stFailure quotes it.
    private boolean Expect(String stRet, String stRetOther) {
        String stCode = ReadReply();
        if (stCode == null) {
            return false;
        }
        if (stRet.equals(stCode) || stRetOther.equals(stCode)) {
            return true;
        }
        stFailure = "The server replied \"" + stReplyText + "\".";
        return false;
    }

    // Reads a reply, all lines of a multi-line one, and gives the code of its last line (also
    // kept in stReply, and the reply as one line in stReplyText); null when the connection
    // fails or closes first, or a line is not a reply, with stFailure saying which.
    private String ReadReply() {
        String stLine;
        StringBuffer sbText = new StringBuffer();
        stReply = null;
        do {
            Arm();
            try {
                stLine = din.readLine();
            } catch (IOException e) {
                // System.out.println("$$ReadSocketError$$");
                stFailure = TimedOut() ? NoAnswer()
                    : "The connection failed (" + e.getMessage() + ").";
                return null;
            }
            if (stLine == null) {
                stFailure = TimedOut() ? NoAnswer() : "The server closed the connection.";
                return null;
            }
            if (!IsReplyLine(stLine)) {
                stFailure = "The server's answer \"" + stLine + "\" is not SMTP.";
                return null;
            }
            // System.out.println(stLine);
            if (stLine.length() > 4) {
                sbText.append(' ');
                sbText.append(stLine.substring(4));
            }
        } while (stLine.length() > 3 && stLine.charAt(3) == '-');
        stReply = stLine.substring(0, 3);
        stReplyText = stReply + sbText.toString();
        return stReply;
    }

    private synchronized boolean TimedOut() {
        return fTimedOut;
    }

    private String NoAnswer() {
        return "No answer within " + Seconds(msTimeout) + ".";
    }

    private static String Seconds(long ms) {
        long cSeconds = ms / 1000L;
        return cSeconds == 1 ? "1 second" : cSeconds + " seconds";
    }

    private static String Minutes(int cMinutes) {
        return cMinutes == 1 ? "minute" : cMinutes + " minutes";
    }

    private static long MinutesMillis(int cMinutes) {
        return (long) cMinutes * 60L * 1000L;
    }

    // A moment as a person reads it: "14:05", with its date when it is not today.
    private static String Clock(long ms) {
        Date date = new Date(ms);
        Date today = new Date();
        String st = TwoDigits(date.getHours()) + ":" + TwoDigits(date.getMinutes());
        if (date.getYear() == today.getYear() && date.getMonth() == today.getMonth()
            && date.getDate() == today.getDate()) {
            return st;
        }
        return st + " on " + (date.getYear() + 1900) + "-" + TwoDigits(date.getMonth() + 1) + "-"
            + TwoDigits(date.getDate());
    }

    private static String TwoDigits(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }

    // Three digits, then a space, a hyphen or the end of the line.
    private boolean IsReplyLine(String st) {
        if (st.length() < 3) {
            return false;
        }
        for (int i = 0; i < 3; i++) {
            if (st.charAt(i) < '0' || st.charAt(i) > '9') {
                return false;
            }
        }
        return st.length() == 3 || st.charAt(3) == ' ' || st.charAt(3) == '-';
    }

    // The bare address of the sender: the text inside its angle brackets, if it has them.
    private String MailFromAddress() {
        int iOpen = stMailFrom.indexOf('<');
        int iClose = stMailFrom.indexOf('>', iOpen + 1);
        if (iOpen < 0 || iClose < 0) {
            return stMailFrom;
        }
        return stMailFrom.substring(iOpen + 1, iClose);
    }

    // Where the comment that ends the sender text ("<address> (name)") opens; -1 without one.
    private int CommentStart() {
        int iOpen = stMailFrom.indexOf('(', stMailFrom.indexOf('>') + 1);
        if (iOpen < 0 || !stMailFrom.endsWith(")")) {
            return -1;
        }
        return iOpen;
    }

    // Headers, an empty line and the body as UTF-8 quoted-printable, dot-stuffed; the
    // caller's CR LF closes the ".".
    private String MessageData(String stLocalHost) {
        return "To:\t" + stMailTo + "\r\n"
            + FromLine()
            + HeaderLine("Subject:\t", stSubject)
            + "Date: " + DateText(new Date()) + "\r\n"
            + "Message-ID: " + MessageId(stLocalHost) + "\r\n"
            + "MIME-Version: 1.0\r\n"
            + "Content-Type: text/plain; charset=UTF-8\r\n"
            + "Content-Transfer-Encoding: quoted-printable\r\n"
            + "\r\n"
            + DotStuffed(QuotedPrintable(stText))
            + ".";
    }

    // The date as RFC 5322 writes it, in UTC: "9 Mar 2026 13:05:00 +0000".
    private static String DateText(Date date) {
        String st = date.toGMTString();
        return st.substring(0, st.length() - "GMT".length()) + "+0000";
    }

    // A Message-ID made of the time, a count and a random number, at the domain of the sender's
    // address, or else at this machine's host name.
    private String MessageId(String stLocalHost) {
        String stAddress = MailFromAddress();
        String stDomain = stAddress.substring(stAddress.lastIndexOf('@') + 1);
        if (stAddress.indexOf('@') < 0 || !IsDomain(stDomain)) {
            stDomain = IsDomain(stLocalHost) ? stLocalHost : "localhost";
        }
        return "<" + Long.toString(System.currentTimeMillis(), 36) + "." + NextMessage() + "."
            + Long.toString((long) (Math.random() * Long.MAX_VALUE), 36) + "@" + stDomain + ">";
    }

    private static synchronized int NextMessage() {
        return ++cMessages;
    }

    // Labels of letters, digits and hyphens, joined by single periods.
    private static boolean IsDomain(String st) {
        if (st.length() == 0 || st.charAt(0) == '.' || st.charAt(st.length() - 1) == '.'
            || st.indexOf("..") >= 0) {
            return false;
        }
        for (int i = 0; i < st.length(); i++) {
            char ch = st.charAt(i);
            if (!(ch >= 'a' && ch <= 'z' || ch >= 'A' && ch <= 'Z' || ch >= '0' && ch <= '9'
                  || ch == '-' || ch == '.')) {
                return false;
            }
        }
        return true;
    }

    // The From line. The name in the closing comment goes as encoded words when it is not
    // ASCII, else with its parentheses and backslashes quoted as a comment requires.
    private String FromLine() {
        int iComment = CommentStart();
        String stLine = "From:\t" + stMailFrom;
        if (iComment >= 0) {
            String stName = stMailFrom.substring(iComment + 1, stMailFrom.length() - 1);
            String stHead = "From:\t" + stMailFrom.substring(0, iComment + 1);
            if (!IsAscii(stName)) {
                return stHead + EncodedWords(stName) + ")\r\n";
            }
            stLine = stHead + CommentText(stName) + ")";
        }
        String stFolded = Folded(stLine);
        return (stFolded == null ? stLine : stFolded) + "\r\n";
    }

    // st as the inside of a comment: each "(", ")" and backslash after a backslash.
    private static String CommentText(String st) {
        StringBuffer sb = new StringBuffer();
        for (int i = 0; i < st.length(); i++) {
            char ch = st.charAt(i);
            if (ch == '(' || ch == ')' || ch == '\\') {
                sb.append('\\');
            }
            sb.append(ch);
        }
        return sb.toString();
    }

    // A header line: ASCII as it is, folded at its blanks when longer than a line may be; text
    // that is not ASCII, or that has no blank to fold at, as encoded words.
    private String HeaderLine(String stName, String stValue) {
        if (IsAscii(stValue)) {
            String stLine = Folded(stName + stValue);
            if (stLine != null) {
                return stLine + "\r\n";
            }
        }
        return stName + EncodedWords(stValue) + "\r\n";
    }

    // st broken before blanks into lines of at most MAX_LINE characters; null when it cannot be.
    private String Folded(String st) {
        StringBuffer sb = new StringBuffer();
        int iStart = 0;
        while (st.length() - iStart > MAX_LINE) {
            int iBreak = iStart + MAX_LINE;
            while (iBreak > iStart && st.charAt(iBreak) != ' ' && st.charAt(iBreak) != '\t') {
                iBreak--;
            }
            if (iBreak == iStart) {
                return null;
            }
            sb.append(st.substring(iStart, iBreak));
            sb.append("\r\n");
            iStart = iBreak;
        }
        sb.append(st.substring(iStart));
        return sb.toString();
    }

    // st as base64 encoded words of UTF-8, each on a line of its own after the first, split
    // only between characters.
    private String EncodedWords(String st) {
        StringBuffer sbWords = new StringBuffer();
        StringBuffer sbBytes = new StringBuffer();
        int i = 0;
        while (i < st.length()) {
            StringBuffer sbChar = new StringBuffer();
            i += AppendUtf8(sbChar, st, i);
            if (sbBytes.length() + sbChar.length() > MAX_WORD_BYTES) {
                AppendWord(sbWords, sbBytes.toString());
                sbBytes = new StringBuffer();
            }
            sbBytes.append(sbChar.toString());
        }
        AppendWord(sbWords, sbBytes.toString());
        return sbWords.toString();
    }

    private void AppendWord(StringBuffer sbWords, String stBytes) {
        if (sbWords.length() > 0) {
            sbWords.append("\r\n ");
        }
        sbWords.append("=?UTF-8?B?");
        for (int i = 0; i < stBytes.length(); i += 3) {
            int cb = Math.min(3, stBytes.length() - i);
            int n = stBytes.charAt(i) << 16;
            if (cb > 1) {
                n |= stBytes.charAt(i + 1) << 8;
            }
            if (cb > 2) {
                n |= stBytes.charAt(i + 2);
            }
            sbWords.append(BASE64.charAt((n >> 18) & 63));
            sbWords.append(BASE64.charAt((n >> 12) & 63));
            sbWords.append(cb > 1 ? BASE64.charAt((n >> 6) & 63) : '=');
            sbWords.append(cb > 2 ? BASE64.charAt(n & 63) : '=');
        }
        sbWords.append("?=");
    }

    // The text as UTF-8 quoted-printable: each of its line ends (CR, LF or CR LF) a CR LF,
    // lines of at most MAX_QUOTED_LINE characters with soft breaks, and a final soft break
    // when the text does not end with a line end.
    private String QuotedPrintable(String st) {
        StringBuffer sb = new StringBuffer();
        StringBuffer sbLine = new StringBuffer();
        for (int i = 0; i < st.length(); i++) {
            char ch = st.charAt(i);
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r' && i + 1 < st.length() && st.charAt(i + 1) == '\n') {
                    i++;
                }
                AppendQuotedLine(sb, sbLine.toString());
                sb.append("\r\n");
                sbLine = new StringBuffer();
                continue;
            }
            i += AppendUtf8(sbLine, st, i) - 1;
        }
        if (sbLine.length() > 0) {
            AppendQuotedLine(sb, sbLine.toString());
            sb.append("=\r\n");
        }
        return sb.toString();
    }

    // One line of bytes, quoted, with soft breaks; a blank at its end is quoted too.
    private void AppendQuotedLine(StringBuffer sb, String stBytes) {
        int cLine = 0;
        for (int i = 0; i < stBytes.length(); i++) {
            int b = stBytes.charAt(i);
            String stToken;
            boolean fLast = i + 1 == stBytes.length();
            if ((b == ' ' || b == '\t') && !fLast || b >= 33 && b <= 126 && b != '=') {
                stToken = String.valueOf((char) b);
            } else {
                stToken = "=" + HEX.charAt(b >> 4) + HEX.charAt(b & 15);
            }
            // Room for the soft break's "=", except for the line's last token.
            int cRoom = fLast ? MAX_QUOTED_LINE : MAX_QUOTED_LINE - 1;
            if (cLine + stToken.length() > cRoom) {
                sb.append("=\r\n");
                cLine = 0;
            }
            sb.append(stToken);
            cLine += stToken.length();
        }
    }

    // Appends the UTF-8 bytes, as characters from 0 to 255, of the character at i of st (a
    // surrogate pair is one character; a lone surrogate becomes U+FFFD); returns how many
    // chars of st it took.
    private int AppendUtf8(StringBuffer sb, String st, int i) {
        int ch = st.charAt(i);
        int cTaken = 1;
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < st.length()) {
            int chLow = st.charAt(i + 1);
            if (chLow >= 0xDC00 && chLow <= 0xDFFF) {
                ch = 0x10000 + ((ch - 0xD800) << 10) + (chLow - 0xDC00);
                cTaken = 2;
            }
        }
        if (ch >= 0xD800 && ch <= 0xDFFF) {
            ch = 0xFFFD;
        }
        if (ch < 0x80) {
            sb.append((char) ch);
        } else if (ch < 0x800) {
            sb.append((char) (0xC0 | ch >> 6));
            sb.append((char) (0x80 | ch & 63));
        } else if (ch < 0x10000) {
            sb.append((char) (0xE0 | ch >> 12));
            sb.append((char) (0x80 | ch >> 6 & 63));
            sb.append((char) (0x80 | ch & 63));
        } else {
            sb.append((char) (0xF0 | ch >> 18));
            sb.append((char) (0x80 | ch >> 12 & 63));
            sb.append((char) (0x80 | ch >> 6 & 63));
            sb.append((char) (0x80 | ch & 63));
        }
        return cTaken;
    }

    // Lines separated by CR LF with a "." doubled at the start of each.
    private String DotStuffed(String st) {
        StringBuffer sb = new StringBuffer();
        boolean fLineStart = true;
        for (int i = 0; i < st.length(); i++) {
            char ch = st.charAt(i);
            if (fLineStart && ch == '.') {
                sb.append('.');
            }
            sb.append(ch);
            fLineStart = ch == '\n';
        }
        return sb.toString();
    }

    private boolean IsAscii(String st) {
        for (int i = 0; i < st.length(); i++) {
            if (st.charAt(i) > 127) {
                return false;
            }
        }
        return true;
    }

    private boolean HasLineBreak(String st) {
        return st.indexOf('\r') >= 0 || st.indexOf('\n') >= 0;
    }
}
