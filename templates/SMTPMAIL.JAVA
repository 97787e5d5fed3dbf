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

    public SmtpMail(String stMailFrom, String stMailTo, String stHost, boolean fDisk, int cMinRetry) {
        this.stMailFrom = stMailFrom;
        this.stMailTo = stMailTo;
        this.stHost = stHost;
        this.cMinRetry = cMinRetry;
    }

    // True when the first attempt delivered the message. A sender, recipient or subject
    // holding a line break is refused before anything is sent, and is not retried.
    public boolean Send(String stSubject, String stText) {
        this.stSubject = stSubject;
        this.stText = stText;
        if (HasLineBreak(stMailFrom) || HasLineBreak(stMailTo) || HasLineBreak(stSubject)) {
            return false;
        }
        if (SendAttempt()) {
            return true;
        }
        if (cMinRetry > 0) {
            start();
        }
        return false;
    }

    // Retries every cMinRetry minutes until an attempt succeeds.
    public void run() {
        for (;;) {
            try {
                Thread.sleep((long) cMinRetry * 60L * 1000L);
            } catch (InterruptedException e) {
            }
            if (SendAttempt()) {
                return;
            }
        }
    }

    private void start() {
        Thread thread = new Thread(this, "$$SmtpMail$$");
        thread.start();
    }

    // One delivery over its own connection. Every reply is checked; the first one that is
    // not the expected code ends the attempt without sending anything further.
    private boolean SendAttempt() {
        String stServer = stHost;
        int nPort = SMTPport;
        if (Boolean.getBoolean("proxySmtpSet")) {
            stServer = System.getProperty("proxySmtpHost");
            Integer intPort = Integer.getInteger("proxySmtpPort");
            if (stServer == null || intPort == null) {
                return false;
            }
            nPort = intPort.intValue();
        }
        if (nPort < 1 || nPort > 65535) {
            return false;
        }
        try {
            socket = new Socket(stServer, nPort);
        } catch (IOException e) {
            return false;
        } catch (SecurityException e) {
            return false;
        }
        try {
            in = socket.getInputStream();
            out = socket.getOutputStream();
            din = new DataInputStream(in);
            prout = new PrintStream(out);
            return "220".equals(ReadReply())
                && xmit("HELO " + InetAddress.getLocalHost().getHostName(), "250")
                && xmit("MAIL FROM:<" + MailFromAddress() + ">", "250")
                && xmit("RCPT TO:<" + stMailTo + ">", "250", "251")
                && xmit("DATA", "354")
                && xmit(MessageData(), "250");
        } catch (IOException e) {
            return false;
        } finally {
            try {
                socket.close();
            } catch (IOException e) {
                // System.out.println("$$CloseSocketError$$");
            }
        }
    }

    // Writes stSend and a CR LF; true when the stream took it.
    boolean xmit(String stSend) {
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

    // Reads a reply, all lines of a multi-line one, and gives the code of its last line;
    // null when the connection fails or closes first.
    private String ReadReply() {
        String stLine;
        do {
            try {
                stLine = din.readLine();
            } catch (IOException e) {
                // System.out.println("$$ReadSocketError$$");
                return null;
            }
            if (stLine == null) {
                return null;
            }
            // System.out.println(stLine);
        } while (stLine.length() > 3 && stLine.charAt(3) == '-');
        return stLine.length() < 3 ? stLine : stLine.substring(0, 3);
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

    // Headers, an empty line and the transparent body; the caller's CR LF closes the ".".
    private String MessageData() {
        return "To:\t" + stMailTo + "\r\n"
            + "From:\t" + stMailFrom + "\r\n"
            + "Subject:\t" + stSubject + "\r\n"
            + "\r\n"
            + Transparent(stText)
            + ".";
    }

    // The body with every line end made CR LF, a "." doubled at the start of a line,
    // and a final CR LF when the last line has none.
    private String Transparent(String st) {
        StringBuffer sb = new StringBuffer();
        boolean fLineStart = true;
        for (int i = 0; i < st.length(); i++) {
            char ch = st.charAt(i);
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r' && i + 1 < st.length() && st.charAt(i + 1) == '\n') {
                    i++;
                }
                sb.append("\r\n");
                fLineStart = true;
                continue;
            }
            if (fLineStart && ch == '.') {
                sb.append('.');
            }
            sb.append(ch);
            fLineStart = false;
        }
        if (!fLineStart) {
            sb.append("\r\n");
        }
        return sb.toString();
    }

    private boolean HasLineBreak(String st) {
        return st.indexOf('\r') >= 0 || st.indexOf('\n') >= 0;
    }
}
