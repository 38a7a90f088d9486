         __    __ __           ____    ____      
       /\      /  / \    /     /    /  /    /   
      / \     /  /   \  /     /    /  /    /   ฉ
     /  \    /  /     \/     /    /  /ออออ     
    /    \  /  /      /\    /    /  /\          
   /     \ /  /      /  \  /    /  /  \       
  /      \/  /      /    \/____/  /    \ ออออ  
 /             |                   |        |    
/______________|___RX[NIXOR]_______|________|    
 Application to hook up with NIXOR

----------------------------UNIVERSAL INFORMATION-----------------------
Handle : Zed
First Name : Ann
Years BBSing : 5
Baud Rate : 14400
Calls ELiTE : yes
Phreaks :  no
Hacks :  no
Previous Groups : 
Runs a Board : no
Amount of time can Access Computer : 7
Calls LD : yes
----------------------------COURIER APPLICATION-----------------------
Years Couriering : 2
Three of the best boards you call :
Name              Number          NUP
BOARD [1] : The Pit 555-1234         __    __ __           ____    ____      
       /\      /  / \    /     /    /  /    /   
      / \     /  /   \  /     /    /  /    /   ฉ
     /  \    /  /     \/     /    /  /ออออ     
    /    \  /  /      /\    /    /  /\          
   /     \ /  /      /  \  /    /  /  \       
  /      \/  /      /    \/____/  /    \ ออออ  
 /             |                   |        |    
/______________|___RX[NIXOR]_______|________|    
 Application to hook up with NIXOR

----------------------------UNIVERSAL INFORMATION-----------------------
Handle : Nix 
First Name : Bo
Years BBSing : 1
Baud Rate : 2400
Calls ELiTE : y
Phreaks :  n
Hacks :  n
Previous Groups : none
Runs a Board : y
Amount of time can Access Computer : 2
Calls LD : n
----------------------------VGA APPLICATION-----------------------
Style Paints in : pixel
Years Painting : 3
VGAz/GIFz Can Produce in Month 
Avg. VGA/GIF Size : 40k
Self-Rating : 11
