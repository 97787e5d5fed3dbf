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
    // ASCII) is refused before connecting, and is not retried; nor is a 5xx reply.
    public boolean Send(String stSubject, String stText) {
        this.stSubject = stSubject;
        this.stText = stText;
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
        for (;;) {
            try {
                Thread.sleep((long) cMinRetry * 60L * 1000L);
            } catch (InterruptedException e) {
            }
            if (SendAttempt() != TRANSIENT) {
                return;
            }
        }
    }

    private void start() {
        Thread thread = new Thread(this, "$$SmtpMail$$");
        thread.start();
    }

    private boolean CanSend() {
        if (stMailFrom == null || stMailTo == null || stHost == null || stSubject == null
            || stText == null) {
            return false;
        }
        if (stMailTo.length() == 0) {
            return false;
        }
        if (HasLineBreak(stMailFrom) || HasLineBreak(stMailTo) || HasLineBreak(stSubject)) {
            return false;
        }
        int iComment = CommentStart();
        return IsAscii(stMailTo) && IsAscii(iComment < 0 ? stMailFrom : stMailFrom.substring(0, iComment));
    }

    // One delivery over its own connection, never throwing.
    private int SendAttempt() {
        stReply = null;
        try {
            return Deliver();
        } catch (IOException e) {
            return TRANSIENT;
        } catch (RuntimeException e) {
            // A security manager that forbids the properties or the connection.
            return PERMANENT;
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
                return PERMANENT;
            }
            nPort = intPort.intValue();
        }
        if (nPort < 1 || nPort > 65535) {
            return PERMANENT;
        }
        long msTimeout = TimeoutMillis();
        Socket socketNew = Connect(stServer, nPort, msTimeout);
        StartWatch(msTimeout);
        SetSocket(socketNew);
        in = socketNew.getInputStream();
        out = socketNew.getOutputStream();
        din = new DataInputStream(in);
        prout = new PrintStream(out);
        boolean fSent = "220".equals(ReadReply())
            && xmit("HELO " + InetAddress.getLocalHost().getHostName(), "250")
            && xmit("MAIL FROM:<" + MailFromAddress() + ">", "250")
            && xmit("RCPT TO:<" + stMailTo + ">", "250", "251")
            && xmit("DATA", "354")
            && xmit(MessageData(), "250");
        if (fSent) {
            return SENT;
        }
        return stReply != null && stReply.charAt(0) == '5' ? PERMANENT : TRANSIENT;
    }

    // The time allowed for the connection and for each reply: the property proxySmtpTimeout in
    // seconds, when it is a number above 0.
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
            throw new IOException("no connection in time");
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
        return !prout.checkError();
    }

    // Writes stSend and reads the whole reply; true when its code is stRet.
    boolean xmit(String stSend, String stRet) {
        return xmit(stSend, stRet, stRet);
    }

    // Writes stSend and reads the whole reply; true when its code is stRet or stRetOther.
    boolean xmit(String stSend, String stRet, String stRetOther) {
        if (!xmit(stSend)) {
            return false;
        }
        String stCode = ReadReply();
        return stRet.equals(stCode) || stRetOther.equals(stCode);
    }

    // Reads a reply, all lines of a multi-line one, and gives the code of its last line (also
    // kept in stReply); null when the connection fails or closes first, or a line is not a reply.
    private String ReadReply() {
        String stLine;
        stReply = null;
        do {
            Arm();
            try {
                stLine = din.readLine();
            } catch (IOException e) {
                // System.out.println("$$ReadSocketError$$");
                return null;
            }
            if (stLine == null || !IsReplyLine(stLine)) {
                return null;
            }
            // System.out.println(stLine);
        } while (stLine.length() > 3 && stLine.charAt(3) == '-');
        stReply = stLine.substring(0, 3);
        return stReply;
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
    private String MessageData() {
        return "To:\t" + stMailTo + "\r\n"
            + FromLine()
            + HeaderLine("Subject:\t", stSubject)
            + "MIME-Version: 1.0\r\n"
            + "Content-Type: text/plain; charset=UTF-8\r\n"
            + "Content-Transfer-Encoding: quoted-printable\r\n"
            + "\r\n"
            + DotStuffed(QuotedPrintable(stText))
            + ".";
    }

    // The From line: a name in the closing comment that is not ASCII goes as encoded words.
    private String FromLine() {
        int iComment = CommentStart();
        String stName = iComment < 0 ? "" : stMailFrom.substring(iComment + 1, stMailFrom.length() - 1);
        if (IsAscii(stName)) {
            String stLine = Folded("From:\t" + stMailFrom);
            return (stLine == null ? "From:\t" + stMailFrom : stLine) + "\r\n";
        }
        return "From:\t" + stMailFrom.substring(0, iComment + 1) + EncodedWords(stName) + ")\r\n";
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
